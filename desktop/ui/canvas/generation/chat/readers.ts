import { streamEventData, streamLines } from '../../../shell/api/appStream';

export type OnText = (text: string) => void;

function parsed(text: string): Record<string, unknown> | null {
  try {
    const value: unknown = JSON.parse(text);
    return value && typeof value === 'object' ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

const message = (value: unknown): string | undefined =>
  value && typeof value === 'object' && typeof (value as { message?: unknown }).message === 'string'
    ? (value as { message: string }).message
    : undefined;

/** The device's chat stream: one JSON per "data:" line; cut lines are skipped. */
export async function readPlatformChat(body: ReadableStream<Uint8Array>, onText: OnText): Promise<string> {
  let text = '';
  for await (const line of streamLines(body)) {
    if (!line.startsWith('data:')) continue;
    const data = line.slice('data:'.length).trim();
    if (!data || data === '[DONE]') continue;
    const event = parsed(data);
    if (!event) continue;
    if (event.error !== undefined && event.error !== null) {
      throw new Error((typeof event.error === 'string' && event.error) || message(event.error) || '对话失败');
    }
    const choice = (Array.isArray(event.choices) ? event.choices[0] : undefined) as
      | { delta?: { content?: unknown }; message?: { content?: unknown } }
      | undefined;
    if (typeof choice?.delta?.content === 'string' && choice.delta.content) {
      text += choice.delta.content;
      onText(text);
    }
    if (typeof choice?.message?.content === 'string') {
      text = choice.message.content;
      onText(text);
    }
  }
  return text;
}

export interface ResponsesResult {
  text: string;
  response: Record<string, unknown> | null;
}

/** A Responses stream; the caller settles an empty text from the kept response. */
export async function readResponses(body: ReadableStream<Uint8Array>, onText: OnText): Promise<ResponsesResult> {
  let text = '';
  let streamed = false;
  let response: Record<string, unknown> | null = null;
  let failure: string | undefined;
  for await (const data of streamEventData(body, '\n')) {
    if (data.trim() === '[DONE]') continue;
    const event = parsed(data);
    if (!event) continue;
    const error =
      (typeof event.msg === 'string' && event.msg) || message(event.error) || message((event.response as { error?: unknown })?.error);
    if (error) failure = error;
    if (event.type === 'response.output_text.delta' && typeof event.delta === 'string') {
      text += event.delta;
      streamed = true;
      onText(text);
    } else if (event.type === 'response.output_text.done' && !streamed && typeof event.text === 'string') {
      text = event.text;
    } else if (event.type === 'response.completed' && event.response && typeof event.response === 'object') {
      response = event.response as Record<string, unknown>;
    } else if (Array.isArray(event.output)) {
      response = event;
    }
  }
  if (failure) throw new Error(failure);
  return { text, response };
}

/** A Gemini stream: each event's candidates add their text parts. */
export async function readGeminiChat(body: ReadableStream<Uint8Array>, onText: OnText): Promise<string> {
  let text = '';
  for await (const data of streamEventData(body, '')) {
    const event = parsed(data);
    const candidates = Array.isArray(event?.candidates) ? event.candidates : [];
    for (const candidate of candidates) {
      const parts = (candidate as { content?: { parts?: unknown } })?.content?.parts;
      for (const part of Array.isArray(parts) ? parts : []) {
        const piece = (part as { text?: unknown })?.text;
        if (typeof piece === 'string' && piece) {
          text += piece;
          onText(text);
        }
      }
    }
  }
  return text;
}
