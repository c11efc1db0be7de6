import { describe, expect, it } from 'vitest';
import { desktopWindow } from './fakeHost';

type Bridge = {
  invoke(cmd: string, args?: unknown): Promise<unknown>;
  transformCallback(fn: (m: unknown) => void, once?: boolean): number;
  unregisterCallback(id: number): void;
  runCallback(id: number, m: unknown): void;
  metadata: { windowLabel: string; webviewLabel: string };
};

function setup(host: Parameters<typeof desktopWindow>[1] = () => ({ ok: null })) {
  const env = desktopWindow('topic-"7"', host);
  return { ...env, b: (env.win as unknown as { __POLLUX_BRIDGE__: Bridge }).__POLLUX_BRIDGE__ };
}

describe('main-world bridge script', () => {
  it('carries the window label and cannot be replaced by page script', () => {
    const { win, b } = setup();
    expect(b.metadata).toEqual({ windowLabel: 'topic-"7"', webviewLabel: 'topic-"7"' });
    expect(() => win.eval('"use strict"; window.__POLLUX_BRIDGE__ = {}')).toThrow();
    expect((win as unknown as { __POLLUX_BRIDGE__: Bridge }).__POLLUX_BRIDGE__).toBe(b);
  });

  it('resolves JSON results and rejects with the host value as given', async () => {
    const { b } = setup((c) =>
      c.cmd === 'good' ? { ok: { name: 'x', n: [1, 2] } }
      : c.cmd === 'text' ? { err: 'Command text not allowed by ACL' }
      : { err: { message: 'm', code: 'APP_LINK_FORBIDDEN' } },
    );
    await expect(b.invoke('good')).resolves.toEqual({ name: 'x', n: [1, 2] });
    await expect(b.invoke('text')).rejects.toBe('Command text not allowed by ACL');
    await expect(b.invoke('obj')).rejects.toEqual({ message: 'm', code: 'APP_LINK_FORBIDDEN' });
  });

  it('turns byte results into an ArrayBuffer', async () => {
    const { b } = setup(() => ({ bytes: new Uint8Array([0, 255, 7]) }));
    const result = await b.invoke('read');
    expect(Object.prototype.toString.call(result)).toBe('[object ArrayBuffer]');
    expect([...new Uint8Array(result as ArrayBuffer)]).toEqual([0, 255, 7]);
  });

  it('writes byte members as arrays of numbers and raw payloads as bytes', async () => {
    const { win, b, calls } = setup();
    const U8 = (win as unknown as { Uint8Array: typeof Uint8Array }).Uint8Array;
    await b.invoke('local_write', { root: '/r', path: 'a', data: new U8([1, 2, 300 & 255]), nested: { d: new U8(0) } });
    expect(calls[0].json).toEqual({ root: '/r', path: 'a', data: [1, 2, 44], nested: { d: [] } });
    await b.invoke('app_info');
    expect(calls[1].json).toEqual({});
    await b.invoke('raw', new U8([9, 8]));
    expect([...calls[2].bytes!]).toEqual([9, 8]);
  });

  it('runs callbacks by id, once-callbacks only once', () => {
    const { b } = setup();
    const seen: unknown[] = [];
    const many = b.transformCallback((m) => seen.push(['many', m]));
    const one = b.transformCallback((m) => seen.push(['one', m]), true);
    b.runCallback(many, 1);
    b.runCallback(one, 2);
    b.runCallback(one, 3);
    b.unregisterCallback(many);
    b.runCallback(many, 4);
    expect(seen).toEqual([['many', 1], ['one', 2]]);
  });

  it('ignores replies for calls it never made', async () => {
    const { win, b } = setup();
    win.document.dispatchEvent(new win.CustomEvent('pollux:ipc-answer-text', { detail: 'J1' }));
    win.document.dispatchEvent(new win.CustomEvent('pollux:ipc-reply', { detail: 99 }));
    await expect(b.invoke('x')).resolves.toBeNull();
  });
});
