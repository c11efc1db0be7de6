// Both halves of the bridge together, with a stand-in for the host's message handler: what the
// host receives (command, the frame's origin, arguments, byte members beside the text) and how
// its encoded answers come back.
import { readFileSync } from 'node:fs';
import { JSDOM } from 'jsdom';
import { describe, expect, it } from 'vitest';

const read = (name: string) => readFileSync(new URL(`../../scripts/${name}`, import.meta.url), 'utf8');
const mainWorld = read('main_world_bridge.js').replace(/__POLLUX_WINDOW_LABEL__/g, '"main"');
const isolated = read('isolated_bridge.js');

type Message = { cmd: string; origin: string; json?: string; bytes64?: string; marker?: string; blobs?: string[] };

type Realm = Window & { eval(s: string): unknown; webkit: unknown; Error: ErrorConstructor; DOMException: typeof DOMException };

// The host's stand-in answers with an encoded text (sent the way the host sends it: as the
// message of the Error the handler's promise rejects with) or settles the promise itself.
type Answer = string | { settle: (win: Realm) => Promise<unknown> };

function page(answer: (m: Message) => Answer) {
  const dom = new JSDOM('<!doctype html><body></body>', { url: 'https://app.example:8443/x', runScripts: 'outside-only' });
  const received: Message[] = [];
  const win = dom.window as unknown as Realm;
  const postMessage = (m: Message) => {
    received.push(m);
    const a = answer(m);
    return typeof a === 'string' ? Promise.reject(new win.Error(a)) : a.settle(win);
  };
  win.webkit = { messageHandlers: { pollux: { postMessage } } };
  win.eval(isolated);
  win.eval(mainWorld);
  const bridge = (win as unknown as { __POLLUX_BRIDGE__: { invoke(c: string, a?: unknown): Promise<unknown> } })
    .__POLLUX_BRIDGE__;
  return { win, bridge, received };
}

describe('isolated half of the bridge', () => {
  it('sends the command with the frame origin and the JSON text', async () => {
    const { bridge, received } = page(() => 'J{"a":1}');
    await expect(bridge.invoke('app_info', { x: 'y' })).resolves.toEqual({ a: 1 });
    expect(received).toEqual([{ cmd: 'app_info', origin: 'https://app.example:8443', json: '{"x":"y"}' }]);
  });

  it('sends byte members beside the text under a marker', async () => {
    const { win, bridge, received } = page(() => 'Jnull');
    const U8 = (win as unknown as { Uint8Array: typeof Uint8Array }).Uint8Array;
    await bridge.invoke('local_write', { path: 'a', data: new U8([1, 2, 3]) });
    const m = received[0];
    expect(m.marker).toMatch(/^__pollux_bytes_[a-z0-9]+_$/);
    expect(m.blobs).toEqual(['AQID']);
    expect(JSON.parse(m.json!)).toEqual({ path: 'a', data: `${m.marker}0` });
  });

  it('keeps a stray text out of the next call', async () => {
    const { win, bridge, received } = page(() => 'Jnull');
    win.document.dispatchEvent(new win.CustomEvent('pollux:ipc-text', { detail: '{"forged":true}' }));
    await bridge.invoke('app_info', { x: 1 });
    expect(received).toEqual([{ cmd: 'app_info', origin: 'https://app.example:8443', json: '{"x":1}' }]);
  });

  it('sends a raw byte payload as base64', async () => {
    const { win, bridge, received } = page(() => 'Jnull');
    const U8 = (win as unknown as { Uint8Array: typeof Uint8Array }).Uint8Array;
    await bridge.invoke('raw', new U8([255, 0]));
    expect(received[0]).toEqual({ cmd: 'raw', origin: 'https://app.example:8443', bytes64: '/wA=' });
  });

  it("passes the host's encoded rejections and bytes through", async () => {
    const { bridge } = page((m) => (m.cmd === 'bad' ? 'E{"code":"X"}' : 'BAQI='));
    await expect(bridge.invoke('bad')).rejects.toEqual({ code: 'X' });
    expect(new Uint8Array((await bridge.invoke('bytes')) as ArrayBuffer)).toEqual(new Uint8Array([1, 2]));
  });

  it.each([
    ['an engine failure to deliver', (win: Realm) => Promise.reject(new win.DOMException('handler gone', 'InvalidAccessError')), 'handler gone'],
    ['a reply with no answer', () => Promise.resolve(undefined), 'IPC failure'],
    ['an answer that is no encoded text', (win: Realm) => Promise.reject(new win.Error('not encoded')), 'IPC failure'],
  ])('turns %s into a rejection with a text', async (_name, settle, text) => {
    const { bridge } = page(() => ({ settle }));
    await expect(bridge.invoke('x')).rejects.toBe(text);
  });
});
