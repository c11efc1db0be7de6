// The real main-world bridge script in a fresh jsdom window, with a stand-in for the isolated
// half and the host: each call reaches `host(cmd, args)`, whose answer is encoded the way the
// host encodes replies.
import { readFileSync } from 'node:fs';
import { JSDOM } from 'jsdom';

const script = readFileSync(new URL('../../scripts/main_world_bridge.js', import.meta.url), 'utf8');

export type HostAnswer = { ok: unknown } | { err: unknown } | { bytes: Uint8Array };
export interface Call {
  cmd: string;
  json?: unknown;
  bytes?: Uint8Array;
}

// What the host does with byte members sent beside the JSON text.
function spliceBytes(json: string, marker?: string, blobs?: string[]): string {
  if (!marker || !blobs) return json;
  return blobs.reduce(
    (text, b64, i) => text.split(`"${marker}${i}"`).join(JSON.stringify([...Buffer.from(b64, 'base64')])),
    json,
  );
}

export function desktopWindow(label: string, host: (call: Call) => HostAnswer) {
  const dom = new JSDOM('<!doctype html><html><body></body></html>', { runScripts: 'outside-only' });
  const win = dom.window;
  win.eval(script.replace(/__POLLUX_WINDOW_LABEL__/g, JSON.stringify(label)));
  const calls: Call[] = [];
  // The isolated half's side of the event protocol: a call's texts, then its request; the
  // answer as its text, then the call's id.
  let texts: string[] = [];
  win.document.addEventListener('pollux:ipc-text', (e: Event) => {
    texts.push((e as CustomEvent).detail);
  });
  win.document.addEventListener('pollux:ipc-request', (e: Event) => {
    const d = (e as CustomEvent).detail;
    const [first, ...blobs] = texts;
    texts = [];
    const call: Call = { cmd: d.cmd };
    if (d.bytes) call.bytes = Uint8Array.from(Buffer.from(first, 'base64'));
    else call.json = JSON.parse(spliceBytes(first, d.marker, blobs));
    calls.push(call);
    const answer = host(call);
    const value =
      'ok' in answer ? 'J' + JSON.stringify(answer.ok)
      : 'err' in answer ? 'E' + JSON.stringify(answer.err)
      : 'B' + Buffer.from(answer.bytes).toString('base64');
    queueMicrotask(() => {
      win.document.dispatchEvent(new win.CustomEvent('pollux:ipc-answer-text', { detail: value }));
      win.document.dispatchEvent(new win.CustomEvent('pollux:ipc-reply', { detail: d.id }));
    });
  });
  const bridge = (win as unknown as { __POLLUX_BRIDGE__: { runCallback(id: number, m: unknown): void } })
    .__POLLUX_BRIDGE__;
  return { win, calls, bridge };
}
