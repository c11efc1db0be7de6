import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ev, harness, sentRuns, type Harness } from './testing/harness';
import { sharedChat } from './stores';
import { appendWarning } from './runReducer';
import { NETWORK_LOST } from './texts';

// A streamed reply: the idle timer is armed once, not per delta, and the page's copy of the reply
// is written at most once a frame while every end of the run leaves it exact.
let h: Harness;
let frames: (() => void)[];
beforeEach(() => {
  h = harness();
  frames = [];
  h.deps.timers.nextFrame = (fn) => void frames.push(fn);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const LIVE = 'u1:d1:T:';
const live = () => sharedChat.getState().liveReplies[LIVE];
const reply = (c: ReturnType<Harness['engine']>) => c.view.getState().messages.find((m) => m.role === 'assistant');
const paint = () => frames.splice(0).forEach((fn) => fn());
const deltas = (n: number) => Array.from({ length: n }, (_, i) => `d${i};`);

async function started() {
  const c = h.engine();
  expect(await c.send('hi')).toBe(true);
  await sentRuns(h, 1);
  await vi.waitFor(() => expect(live()).toBeDefined());
  return c;
}

/** Counts writes of the live reply while `work` runs. */
function liveWrites(work: () => void): number {
  let writes = 0;
  const off = sharedChat.subscribe((s, before) => void (s.liveReplies[LIVE] !== before.liveReplies[LIVE] && writes++));
  work();
  off();
  return writes;
}

describe('idle timer while streaming', () => {
  it('is armed once for a burst of deltas and still counts from the last one', async () => {
    vi.useFakeTimers();
    await started();
    const arm = vi.spyOn(h.deps.timers, 'setTimeout');
    for (const text of deltas(200)) h.channel.push(ev('assistant.delta', { text }));
    expect(arm).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(60_000);
    h.channel.push(ev('assistant.delta', { text: 'x' }));
    await vi.advanceTimersByTimeAsync(104_000);
    expect(h.channel.of('cancel')).toEqual([]);
    expect(arm).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(h.channel.of('cancel')).toEqual([{ kind: 'cancel', convId: 'T' }]);
  });

  it('shortens at once when a long tool ends', async () => {
    vi.useFakeTimers();
    const c = await started();
    h.channel.push(ev('tool.call', { call: { id: 'i', name: 'image_generate', args: { prompt: 'cat' } } }));
    await vi.advanceTimersByTimeAsync(200_000);
    h.channel.push(ev('tool.result', { result: { id: 'i', data: { ok: true } } }));
    await vi.advanceTimersByTimeAsync(104_000);
    expect(h.channel.of('cancel')).toEqual([]);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(h.channel.of('cancel')).toEqual([{ kind: 'cancel', convId: 'T' }]);
    await vi.waitFor(() => expect(reply(c)?.content).toBe('⚠️ 等待回复超时，请再发送一次。'));
  });
});

describe('live reply writes while streaming', () => {
  it('coalesce deltas into one write per frame', async () => {
    const c = await started();
    const texts = deltas(50);
    expect(liveWrites(() => texts.forEach((text) => h.channel.push(ev('assistant.delta', { text }))))).toBe(0);
    expect(liveWrites(paint)).toBe(1);
    expect(live()?.content).toBe(texts.join(''));
    expect(reply(c)?.content).toBe(texts.join(''));
    expect(liveWrites(paint)).toBe(0);
  });

  it('publish other events at once, with the deltas before them', async () => {
    const c = await started();
    h.channel.push(ev('assistant.delta', { text: '先查' }));
    h.channel.push(ev('tool.call', { call: { id: 's', name: 'web_search', args: {} } }));
    expect(live()).toMatchObject({ content: '先查', tools: [{ id: 's', status: 'running' }] });
    expect(reply(c)?.content).toBe('先查');
  });

  // stop drops the live copy itself; the other ends keep it until the reply is stored
  it.each([
    ['done', (_c: ReturnType<Harness['engine']>) => h.channel.push(ev('done', { finish: 'stop' })), 'a;b;', true],
    ['stop', (c: ReturnType<Harness['engine']>) => void c.stop(), 'a;b;', false],
    ['a lost connection', (_c: ReturnType<Harness['engine']>) => h.channel.setConnected(false), appendWarning('a;b;', NETWORK_LOST), true],
  ])('leave the exact reply when the run ends by %s before the frame', async (_name, end, content, liveWhileSaving) => {
    const c = await started();
    for (const text of ['a;', 'b;']) h.channel.push(ev('assistant.delta', { text }));
    h.api.hold('createMessage');
    end(c);
    await vi.waitFor(() => expect(h.api.calls.some(([op]) => op === 'createMessage')).toBe(true));
    expect(live()?.content).toBe(liveWhileSaving ? content : undefined);
    expect(reply(c)?.content).toBe(content);
    h.api.release('createMessage');
    await vi.waitFor(() => expect(c.view.getState().isRunning).toBe(false));
    expect(reply(c)?.content).toBe(content);
    expect(live()).toBeUndefined();
    paint();
    expect(reply(c)?.content).toBe(content);
  });
});
