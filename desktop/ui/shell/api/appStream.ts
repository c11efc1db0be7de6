import { parseJsonText } from '../device/failure';
import { connection } from '../session/connection';
import { getHubToken } from '../session/tokens';
import { AppCallError, BRIDGE_PATH_TEXT } from './appCalls';
import { appUrl } from './appPath';

export type StreamEventHandler = (event: string, data: unknown) => void;

export interface EventStreamOptions {
  /** What goes between an event's "data:" lines: "\n" for app frames, "" for the canvas agent. */
  join?: string;
}

/** One server-sent-event block: "event:" names it (default "message"); "data:" lines are joined by `join`. */
export function parseEventBlock(block: string, { join = '\n' }: EventStreamOptions = {}): { event: string; data: unknown } | null {
  let event = 'message';
  const data: string[] = [];
  for (const line of block.split(/\r?\n/)) {
    if (line.startsWith('event:')) event = line.slice('event:'.length).trim() || 'message';
    else if (line.startsWith('data:')) data.push(line.slice('data:'.length).trim());
  }
  if (data.length === 0) return null;
  const text = data.join(join);
  const parsed = parseJsonText(text);
  return { event, data: parsed === undefined ? text : parsed };
}

/** Splits a growing text into finished blocks (separated by a blank line) and the unfinished rest. */
export function takeBlocks(buffer: string): { blocks: string[]; rest: string } {
  const parts = buffer.split(/\r?\n\r?\n/);
  const rest = parts.pop() ?? '';
  return { blocks: parts, rest };
}

export async function appBridgeStream(
  path: string,
  body: unknown,
  appToken: string,
  onEvent: StreamEventHandler,
  signal?: AbortSignal,
  options: EventStreamOptions = {},
): Promise<void> {
  const url = appUrl(connection.getBase(), '', path);
  if (!url) throw new AppCallError(BRIDGE_PATH_TEXT);
  const headers: Record<string, string> = { Authorization: `Bearer ${appToken}`, 'Content-Type': 'application/json' };
  if (connection.isRelay()) headers['X-MC-Token'] = getHubToken();
  const reply = await fetch(url, { method: 'POST', headers, body: JSON.stringify(body ?? {}), signal });
  if (!reply.ok || !reply.body) {
    const failure = parseJsonText(await reply.text().catch(() => '')) as { error?: unknown } | undefined;
    const message = typeof failure?.error === 'string' && failure.error ? failure.error : String(reply.status);
    throw new AppCallError(message, { status: reply.status });
  }
  const reader = reply.body.getReader();
  const decoder = new TextDecoder();
  let buffer = '';
  const deliver = (blocks: string[]) => {
    for (const block of blocks) {
      const parsed = parseEventBlock(block, options);
      if (parsed) onEvent(parsed.event, parsed.data);
    }
  };
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    buffer += decoder.decode(value, { stream: true });
    const { blocks, rest } = takeBlocks(buffer);
    buffer = rest;
    deliver(blocks);
  }
  buffer += decoder.decode();
  deliver([buffer]);
}

const LINE_BREAK = /\r\n|\r|\n/;

/** The lines of a text stream, split on LF, CRLF or CR, also when a chunk ends between CR and LF. */
export async function* streamLines(body: ReadableStream<Uint8Array>): AsyncGenerator<string> {
  const reader = body.getReader();
  const decoder = new TextDecoder();
  let buffer = '';
  function* take(final: boolean): Generator<string> {
    for (;;) {
      const at = buffer.search(LINE_BREAK);
      if (at < 0) return;
      // a CR at the very end may be the first half of a CRLF still on its way
      if (!final && buffer[at] === '\r' && at === buffer.length - 1) return;
      const width = buffer.startsWith('\r\n', at) ? 2 : 1;
      yield buffer.slice(0, at);
      buffer = buffer.slice(at + width);
    }
  }
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      buffer += decoder.decode(value, { stream: true });
      yield* take(false);
    }
    buffer += decoder.decode();
    yield* take(true);
    if (buffer) yield buffer;
  } finally {
    reader.releaseLock();
  }
}

/** Server-sent events cut at blank lines, each event's "data:" lines joined by `join`. */
export async function* streamEventData(body: ReadableStream<Uint8Array>, join: string): AsyncGenerator<string> {
  let data: string[] = [];
  for await (const line of streamLines(body)) {
    if (line === '') {
      if (data.length) yield data.join(join);
      data = [];
    } else if (line.startsWith('data:')) {
      data.push(line.slice('data:'.length).replace(/^ /, ''));
    }
  }
  if (data.length) yield data.join(join);
}
