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

function page(answer: (m: Message) => Promise<unknown>) {
  const dom = new JSDOM('<!doctype html><body></body>', { url: 'https://app.example:8443/x', runScripts: 'outside-only' });
  const received: Message[] = [];
  const win = dom.window as unknown as Window & { eval(s: string): unknown; webkit: unknown };
  win.webkit = { messageHandlers: { pollux: { postMessage: (m: Message) => (received.push(m), answer(m)) } } };
  win.eval(isolated);
  win.eval(mainWorld);
  const bridge = (win as unknown as { __POLLUX_BRIDGE__: { invoke(c: string, a?: unknown): Promise<unknown> } })
    .__POLLUX_BRIDGE__;
  return { win, bridge, received };
}

describe('isolated half of the bridge', () => {
  it('sends the command with the frame origin and the JSON text', async () => {
    const { bridge, received } = page(async () => 'J{"a":1}');
    await expect(bridge.invoke('app_info', { x: 'y' })).resolves.toEqual({ a: 1 });
    expect(received).toEqual([{ cmd: 'app_info', origin: 'https://app.example:8443', json: '{"x":"y"}' }]);
  });

  it('sends byte members beside the text under a marker', async () => {
    const { win, bridge, received } = page(async () => 'Jnull');
    const U8 = (win as unknown as { Uint8Array: typeof Uint8Array }).Uint8Array;
    await bridge.invoke('local_write', { path: 'a', data: new U8([1, 2, 3]) });
    const m = received[0];
    expect(m.marker).toMatch(/^__pollux_bytes_[a-z0-9]+_$/);
    expect(m.blobs).toEqual(['AQID']);
    expect(JSON.parse(m.json!)).toEqual({ path: 'a', data: `${m.marker}0` });
  });

  it('sends a raw byte payload as base64', async () => {
    const { win, bridge, received } = page(async () => 'Jnull');
    const U8 = (win as unknown as { Uint8Array: typeof Uint8Array }).Uint8Array;
    await bridge.invoke('raw', new U8([255, 0]));
    expect(received[0]).toEqual({ cmd: 'raw', origin: 'https://app.example:8443', bytes64: '/wA=' });
  });

  it('turns a failed delivery into a rejection with its text', async () => {
    const { bridge } = page(async () => {
      throw new Error('handler gone');
    });
    await expect(bridge.invoke('x')).rejects.toBe('handler gone');
  });
});
