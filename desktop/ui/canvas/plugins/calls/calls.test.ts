import { describe, expect, it, vi } from 'vitest';
import { defaultChannel, defaultConfig } from '../../ai/defaults';
import type { AiConfig } from '../../ai/types';
import type { CanvasConnection, CanvasNode } from '../../documents/types';
import { AI_NOT_READY, aiHandlers, modelChoices, type AiDeps, type CallScope } from './aiCalls';
import { answerCall, serveCalls } from './callServer';
import { ContextBatcher, snapshotChanges, type SharedContext } from './contextBatcher';
import { CanvasEventBus } from './eventBus';

const KEY = 'sk-secret-key';

function readyConfig(): AiConfig {
  const base = defaultConfig();
  const channel = { ...defaultChannel(), apiKey: KEY, models: [...defaultChannel().models, { name: 'img-b', capability: 'image' as const }] };
  return { ...base, apiKey: KEY, channels: [channel] };
}

function aiDeps(config: AiConfig = readyConfig()) {
  const deps = {
    config: () => config,
    canvasDefaults: () => undefined,
    openConfigDialog: vi.fn(),
    generateImages: vi.fn(async () => [{ id: '1', dataUrl: 'data:image/png;base64,AAA' }]),
    editImages: vi.fn(async () => [{ id: '2', dataUrl: 'data:image/png;base64,BBB' }]),
    generateVideo: vi.fn(async (): Promise<{ blob: Blob } | { url: string; mimeType: 'video/mp4' }> => ({ url: 'https://cdn.test/v.mp4', mimeType: 'video/mp4' })),
    generateText: vi.fn(async (_all: AiConfig, _model: string, _messages: unknown, onText: (text: string) => void) => {
      onText('你');
      onText('你好');
      return '你好';
    }),
    videoBytes: vi.fn(async () => new Blob(['mp4'], { type: 'video/mp4' })),
  } satisfies AiDeps;
  return deps;
}

const scope = (): CallScope & { deltas: unknown[] } => {
  const deltas: unknown[] = [];
  return { signal: new AbortController().signal, delta: (value) => deltas.push(value), deltas };
};
const isDevice = (url: string) => url.startsWith('http://device.test/');

describe('ai calls', () => {
  it('an image from a prompt: one picture from the default image model unless asked, results only', async () => {
    const deps = aiDeps();
    const ai = aiHandlers(deps, isDevice);
    expect(await ai['ai.generateImage'](['一只猫'], scope())).toEqual({ images: ['data:image/png;base64,AAA'] });
    const [config, model, prompt] = deps.generateImages.mock.calls[0] as unknown as [AiConfig, string, string];
    expect([model, prompt, config.count]).toEqual(['default::gpt-image-2', '一只猫', '1']);
    await ai['ai.generateImage'](['一只猫', { count: 3, model: 'default::img-b', size: '16:9' }], scope());
    const [second, secondModel] = deps.generateImages.mock.calls[1] as unknown as [AiConfig, string];
    expect([secondModel, second.count, second.size, second.imageModel]).toEqual(['default::img-b', '3', '16:9', 'default::img-b']);
  });

  it('a model of another kind is not taken for images', async () => {
    const deps = aiDeps();
    await aiHandlers(deps, isDevice)['ai.generateImage'](['x', { model: 'default::gpt-5.5' }], scope());
    expect((deps.generateImages.mock.calls[0] as unknown[])[1]).toBe('default::gpt-image-2');
  });

  it('references make an edit with numbered names; only image data URLs are taken', async () => {
    const deps = aiDeps();
    const ai = aiHandlers(deps, isDevice);
    const refs = ['data:image/png;base64,R0', 'data:image/jpeg;base64,R1'];
    expect(await ai['ai.generateImage'](['改成夜景', { references: refs }], scope())).toEqual({ images: ['data:image/png;base64,BBB'] });
    expect((deps.editImages.mock.calls[0] as unknown[])[3]).toEqual([
      { url: refs[0], name: 'ref-0.png', type: 'image/png' },
      { url: refs[1], name: 'ref-1.png', type: 'image/png' },
    ]);
    for (const references of [['http://device.test/api/files/f1/raw'], ['file:abc'], 'data:image/png;base64,x', [{}]]) {
      await expect(ai['ai.generateImage'](['x', { references }], scope())).rejects.toThrow('references must be image data URLs');
    }
    expect(deps.editImages).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['an empty prompt', ['  '], 'prompt must be a non-empty text'],
    ['no prompt', [], 'prompt must be a non-empty text'],
  ])('%s is refused', async (_what, args, message) => {
    await expect(aiHandlers(aiDeps(), isDevice)['ai.generateText'](args, scope())).rejects.toThrow(message);
  });

  it('without a key the configuration dialog opens and the call fails with the readiness text', async () => {
    const deps = aiDeps(defaultConfig());
    await expect(aiHandlers(deps, isDevice)['ai.generateImage'](['x'], scope())).rejects.toThrow(AI_NOT_READY);
    expect(deps.openConfigDialog).toHaveBeenCalledTimes(1);
    expect(deps.generateImages).not.toHaveBeenCalled();
  });

  it('text puts the system message first and streams the growing text as deltas', async () => {
    const deps = aiDeps();
    const call = scope();
    expect(await aiHandlers(deps, isDevice)['ai.generateText'](['打个招呼', { system: '简短' }], call)).toEqual({ text: '你好' });
    expect(deps.generateText.mock.calls[0][2]).toEqual([
      { role: 'system', content: '简短' },
      { role: 'user', content: '打个招呼' },
    ]);
    expect(call.deltas).toEqual(['你', '你好']);
  });

  it.each([
    ['a public address stays an address', { url: 'https://cdn.test/v.mp4', mimeType: 'video/mp4' as const }, 'https://cdn.test/v.mp4', 0],
    ['a device address goes over as bytes', { url: 'http://device.test/api/files/f/raw', mimeType: 'video/mp4' as const }, 'blob', 1],
    ['an app object address goes over as bytes', { url: 'blob:http://app.test/1', mimeType: 'video/mp4' as const }, 'blob', 1],
    ['bytes stay bytes', { blob: new Blob(['v'], { type: 'video/webm' }) }, 'blob', 0],
  ])('video: %s', async (_what, result, expected, fetched) => {
    const deps = aiDeps();
    deps.generateVideo.mockResolvedValueOnce(result);
    const answer = (await aiHandlers(deps, isDevice)['ai.generateVideo'](['海浪', { seconds: 5 }], scope())) as { url: unknown; mimeType: string };
    if (expected === 'blob') expect(answer.url).toBeInstanceOf(Blob);
    else expect(answer.url).toBe(expected);
    expect(answer.mimeType).toMatch(/^video\//);
    expect(deps.videoBytes).toHaveBeenCalledTimes(fetched);
    expect((deps.generateVideo.mock.calls[0] as unknown as [AiConfig])[0].videoSeconds).toBe('5');
  });

  it('model lists and defaults per kind carry no key', () => {
    const choices = modelChoices(readyConfig());
    expect(choices.models.image.map((m) => m.value)).toEqual(['default::gpt-image-2', 'default::img-b']);
    expect(choices.models.image[0].label).toBe('gpt-image-2（默认渠道）');
    expect(choices.defaults).toEqual({ image: 'default::gpt-image-2', video: 'default::grok-imagine-video', text: 'default::gpt-5.5', audio: 'default::gpt-4o-mini-tts' });
    expect(JSON.stringify(choices)).not.toContain(KEY);
  });
});

describe('call answers', () => {
  it.each([
    ['an unknown method', {}, { error: 'ai.generateImage is not available here' }],
    ['a value', { 'ai.generateImage': () => ({ images: [] }) }, { value: { images: [] } }],
    ['nothing becomes null', { 'ai.generateImage': () => undefined }, { value: null }],
    ['a throw becomes the error', { 'ai.generateImage': () => Promise.reject(new Error('坏了')) }, { error: '坏了' }],
  ])('%s', async (_what, handlers, expected) => {
    expect(await answerCall('ai.generateImage', 'c1', [], handlers, scope())).toEqual({ type: 'result', id: 'c1', ...expected });
  });

  function served(handlers: Parameters<typeof serveCalls>[1]) {
    const channel = new MessageChannel();
    const stop = serveCalls(channel.port1, handlers);
    const seen: unknown[] = [];
    const next = () => new Promise<unknown>((resolve) => (channel.port2.onmessage = ({ data }) => (seen.push(data), resolve(data))));
    return { frame: channel.port2, stop, seen, next, close: () => (stop(), channel.port1.close(), channel.port2.close()) };
  }

  it('answers a call on its own port, streams deltas first, and ignores what is not a known call', async () => {
    const link = served({ 'ai.generateText': (_args, s) => (s.delta('a'), s.delta('ab'), { text: 'ab' }) });
    const answered = new Promise<void>((resolve) => {
      link.frame.onmessage = ({ data }) => {
        link.seen.push(data);
        if (data.type === 'result') resolve();
      };
    });
    link.frame.postMessage({ type: 'call', id: 'x', method: 'localStorage', args: [] });
    link.frame.postMessage({ type: 'call', id: 'c1', method: 'ai.generateText', args: ['hi'] });
    await answered;
    expect(link.seen).toEqual([
      { type: 'delta', id: 'c1', value: 'a' },
      { type: 'delta', id: 'c1', value: 'ab' },
      { type: 'result', id: 'c1', value: { text: 'ab' } },
    ]);
    link.close();
  });

  it('a cancel aborts the running call, whose answer is its abort', async () => {
    let signal: AbortSignal | undefined;
    const link = served({
      'ai.generateImage': (_args, s) =>
        new Promise((_resolve, reject) => {
          signal = s.signal;
          s.signal.addEventListener('abort', () => reject(new DOMException('Aborted', 'AbortError')));
        }),
    });
    const answer = link.next();
    link.frame.postMessage({ type: 'call', id: 'c9', method: 'ai.generateImage', args: ['x'] });
    await vi.waitFor(() => expect(signal).toBeDefined());
    link.frame.postMessage({ type: 'cancel', id: 'c9' });
    expect(await answer).toEqual({ type: 'result', id: 'c9', error: 'Aborted' });
    expect(signal?.aborted).toBe(true);
    link.close();
  });

  it('a value that cannot cross fails the call instead of leaving it open', async () => {
    const link = served({ applyOps: () => ({ run: () => 1 }) });
    const answer = link.next();
    link.frame.postMessage({ type: 'call', id: 'c2', method: 'applyOps', args: [[]] });
    expect(await answer).toMatchObject({ type: 'result', id: 'c2', error: expect.any(String) });
    link.close();
  });
});

describe('canvas event bus', () => {
  it('reaches the app and every other frame; a failing handler is logged and the rest still run', () => {
    const log = vi.fn();
    const bus = new CanvasEventBus(log);
    const got: string[] = [];
    bus.on('ping', () => {
      throw new Error('boom');
    });
    const off = bus.on('ping', (payload) => got.push(`app:${payload}`));
    const a = { post: vi.fn() };
    const b = { post: vi.fn() };
    bus.join(a);
    const leave = bus.join(b);
    bus.emit('ping', 1, a);
    expect(got).toEqual(['app:1']);
    expect(a.post).not.toHaveBeenCalled();
    expect(b.post).toHaveBeenCalledWith('ping', 1);
    expect(log).toHaveBeenCalledWith('[canvas-event] handler for "ping" failed', expect.any(Error));
    off();
    leave();
    bus.emit('ping', 2);
    expect(got).toEqual(['app:1']);
    expect(a.post).toHaveBeenCalledWith('ping', 2);
    expect(b.post).toHaveBeenCalledTimes(1);
  });
});

const node = (id: string, x = 0): CanvasNode => ({ id, type: 'text', title: id, position: { x, y: 0 }, width: 100, height: 100, metadata: {} }) as CanvasNode;
const link = (from: string, to: string): CanvasConnection => ({ id: `${from}-${to}`, fromNodeId: from, toNodeId: to });

describe('snapshot changes', () => {
  const a = node('a');
  const b = node('b');
  const c = node('c');
  const conns = [link('a', 'b')];
  const moved = { ...b, position: { x: 9, y: 9 } };
  it.each([
    ['nothing', [a, b], [a, b], conns, conns, null],
    ['a changed node alone', [a, b], [a, moved], conns, conns, { nodes: [moved] }],
    ['an added node with the order', [a, b], [a, b, c], conns, conns, { nodes: [c], order: ['a', 'b', 'c'] }],
    ['a removal as the order', [a, b], [b], conns, conns, { order: ['b'] }],
    ['a reorder as the order', [a, b], [b, a], conns, conns, { order: ['b', 'a'] }],
    ['new connections', [a, b], [a, b], conns, [...conns, link('b', 'a')], { connections: [...conns, link('b', 'a')] }],
  ])('%s', (_what, before, after, beforeConns, afterConns, expected) => {
    expect(snapshotChanges({ nodes: before, connections: beforeConns }, { nodes: after, connections: afterConns })).toEqual(expected);
  });
});

describe('context batching', () => {
  const choices = modelChoices(readyConfig());
  function setup() {
    let state: SharedContext = { nodes: [node('a'), node('b')], connections: [], selectedNodeIds: [], theme: 'light', scale: 1, choices, nodeTypes: {} };
    const ticks: Array<() => void> = [];
    const schedule = vi.fn((tick: () => void) => {
      ticks.push(tick);
      return () => ticks.splice(ticks.indexOf(tick), 1);
    });
    const batcher = new ContextBatcher(() => state, schedule);
    const frame = (nodeId: string) => ({ nodeId, post: vi.fn() });
    const runFrame = () => ticks.splice(0).forEach((tick) => tick());
    return { batcher, frame, runFrame, schedule, ticks, set: (change: Partial<SharedContext>) => (state = { ...state, ...change }), get: () => state };
  }

  it('a frame gets the whole context at mount, then only what changed, once per animation frame', () => {
    const t = setup();
    const fa = t.frame('a');
    const fb = t.frame('b');
    const mounted = t.batcher.mount(fa)!;
    expect(mounted).toMatchObject({ node: t.get().nodes[0], isSelected: false, theme: 'light', scale: 1, snapshot: { nodes: t.get().nodes, connections: [] } });
    expect(mounted.defaults.image).toBe('default::gpt-image-2');
    expect(mounted.nodeTypes).toBe(t.get().nodeTypes);
    t.batcher.mount(fb);
    expect(t.ticks).toHaveLength(1);

    const a1 = { ...t.get().nodes[0], title: 'a1' };
    t.set({ nodes: [a1, t.get().nodes[1]] });
    const a2 = { ...a1, title: 'a2' };
    t.set({ nodes: [a2, t.get().nodes[1]], selectedNodeIds: ['b'] });
    t.runFrame();
    expect(fa.post.mock.calls).toEqual([[{ type: 'context', changes: { nodes: [a2] }, node: a2 }]]);
    expect(fb.post.mock.calls).toEqual([[{ type: 'context', changes: { nodes: [a2] }, isSelected: true }]]);

    t.runFrame();
    expect(fa.post).toHaveBeenCalledTimes(1);
    t.set({ theme: 'dark', scale: 2 });
    t.runFrame();
    expect(fb.post).toHaveBeenLastCalledWith({ type: 'context', theme: 'dark', scale: 2 });
    // a type registered later reaches the frames once
    const nodeTypes = { extra: { title: 'E', width: 10, height: 10, metadata: {} } };
    t.set({ nodeTypes });
    t.runFrame();
    t.runFrame();
    expect(fb.post).toHaveBeenLastCalledWith({ type: 'context', nodeTypes });
    expect(fb.post).toHaveBeenCalledTimes(3);
  });

  it('only mounted frames are served, and the loop stops with the last one', () => {
    const t = setup();
    const fa = t.frame('a');
    const fb = t.frame('b');
    t.batcher.mount(fa);
    t.batcher.mount(fb);
    t.batcher.unmount(fa);
    t.set({ nodes: [node('a', 5), t.get().nodes[1]] });
    t.runFrame();
    expect(fa.post).not.toHaveBeenCalled();
    expect(fb.post).toHaveBeenCalledTimes(1);
    t.batcher.unmount(fb);
    expect(t.ticks).toHaveLength(0);
  });

  it('with no canvas open there is nothing to mount', () => {
    expect(new ContextBatcher(() => null, () => () => undefined).mount({ nodeId: 'a', post: vi.fn() })).toBeNull();
  });
});
