export const SPEECH_VOICES: Array<[string, string]> = [
  ['alloy', 'Alloy'],
  ['ash', 'Ash'],
  ['ballad', 'Ballad'],
  ['coral', 'Coral'],
  ['echo', 'Echo'],
  ['fable', 'Fable'],
  ['nova', 'Nova'],
  ['onyx', 'Onyx'],
  ['sage', 'Sage'],
  ['shimmer', 'Shimmer'],
  ['verse', 'Verse'],
  ['marin', 'Marin'],
  ['cedar', 'Cedar'],
];

export const SPEECH_FORMATS: Array<[string, string]> = [
  ['mp3', 'MP3'],
  ['wav', 'WAV'],
  ['opus', 'Opus'],
  ['aac', 'AAC'],
  ['flac', 'FLAC'],
  ['pcm', 'PCM'],
];

const MIME_BY_FORMAT: Record<string, string> = {
  wav: 'audio/wav',
  opus: 'audio/opus',
  aac: 'audio/aac',
  flac: 'audio/flac',
  pcm: 'audio/pcm',
};

export const speechVoice = (value: unknown): string =>
  SPEECH_VOICES.some(([voice]) => voice === value) ? (value as string) : 'alloy';

export const speechFormat = (value: unknown): string =>
  SPEECH_FORMATS.some(([format]) => format === value) ? (value as string) : 'mp3';

export const speechMime = (format: string): string => MIME_BY_FORMAT[format] ?? 'audio/mpeg';

/** Two decimals within 0.25–4; empty reads as 0 (so 0.25), anything unreadable as 1. */
export function speechSpeed(value: unknown): number {
  const text = String(value ?? '').trim();
  const number = text === '' ? 0 : Number(text);
  if (Number.isNaN(number)) return 1;
  return Math.min(4, Math.max(0.25, Math.round(number * 100) / 100));
}
