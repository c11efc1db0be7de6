import { path } from '../device/path';
import { parseJsonText } from '../device/failure';
import { ApiError } from './ApiError';
import { authHeader } from './auth';
import { deviceUrl } from './deviceUrl';

export const DEFAULT_TRANSCRIBE_MODEL = 'qwen3-asr-flash-2026-02-10';

/** An error whose message is the reply's `error` text, else the error object's `message`, else the reply's `message`, else the status. */
class ReplyError extends Error {
  readonly status: number;
  constructor(message: string, status: number) {
    super(message);
    this.status = status;
  }
}

async function failureOf(reply: Response): Promise<ReplyError> {
  const body = parseJsonText(await reply.text()) as { error?: unknown; message?: unknown } | undefined;
  const inner = (body?.error as { message?: unknown } | null | undefined)?.message;
  const text = (value: unknown) => (typeof value === 'string' && value ? value : undefined);
  const message = text(body?.error) ?? text(inner) ?? text(body?.message) ?? String(reply.status);
  return new ReplyError(message, reply.status);
}

async function postForm<T>(urlPath: string, form: FormData): Promise<T> {
  const reply = await fetch(deviceUrl(urlPath), { method: 'POST', headers: authHeader(), body: form });
  if (!reply.ok) throw await failureOf(reply);
  const text = await reply.text();
  return (text ? JSON.parse(text) : null) as T;
}

export interface TranscribeMeetingOptions {
  filename?: string;
  startMs?: number;
  speakerCount?: number;
}

export function transcribeMeeting<T = unknown>(meetingId: string, audio: Blob, options: TranscribeMeetingOptions = {}): Promise<T> {
  const form = new FormData();
  form.append('file', audio, options.filename || 'chunk.webm');
  if (options.startMs !== undefined && options.startMs !== null) form.append('start_ms', String(Math.round(options.startMs)));
  if (options.speakerCount && options.speakerCount > 0) form.append('speaker_count', String(options.speakerCount));
  return postForm<T>(path`/api/meetings/${meetingId}/transcribe`, form);
}

export interface AudioTranscribeOptions {
  filename?: string;
  model?: string;
  language?: string;
  durationSeconds?: number;
}

export async function audioTranscribe(audio: Blob, options: AudioTranscribeOptions = {}): Promise<string> {
  const form = new FormData();
  form.append('file', audio, options.filename || 'voice.webm');
  form.append('model', options.model || DEFAULT_TRANSCRIBE_MODEL);
  if (options.language) form.append('language', options.language);
  if (options.durationSeconds && options.durationSeconds > 0) {
    form.append('duration_seconds', options.durationSeconds.toFixed(2));
  }
  const reply = await postForm<{ text?: unknown } | null>('/api/audio/transcriptions', form);
  return typeof reply?.text === 'string' ? reply.text.trim() : '';
}

export async function audioSpeech(request: unknown): Promise<Blob> {
  const reply = await fetch(deviceUrl('/api/audio/speech'), {
    method: 'POST',
    headers: { ...authHeader(), 'Content-Type': 'application/json' },
    body: JSON.stringify(request),
  });
  if (!reply.ok) throw await failureOf(reply);
  return reply.blob();
}

export async function getTraceMedia(traceId: string, mediaId: string): Promise<Blob> {
  const reply = await fetch(deviceUrl(path`/api/traces/${traceId}/media/${mediaId}`), { headers: authHeader() });
  if (!reply.ok) throw new ApiError(reply.status, reply.statusText);
  return reply.blob();
}
