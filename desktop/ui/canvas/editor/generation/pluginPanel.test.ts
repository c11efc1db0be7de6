import { beforeEach, describe, expect, it, vi } from 'vitest';
import { defaultConfig } from '../../ai/defaults';
import type { CanvasConnection, CanvasNode } from '../../documents/types';
import { configTargets, imagePlan } from './imageTargets';
import { effectiveParams } from './params';
import { runPluginPanel, type BuiltinPanel } from './pluginPanel';

const fakes = vi.hoisted(() => ({ images: vi.fn(), media: vi.fn(), self: vi.fn(), info: vi.fn() }));
vi.mock('../../../shell/state', () => ({ notices: { info: fakes.info } }));
vi.mock('./imageRun', () => ({ runImages: fakes.images }));
vi.mock('./mediaRun', () => ({ isMediaMode: (mode: string) => ['video', 'audio', 'text'].includes(mode), runMedia: fakes.media }));
vi.mock('./selfPicture', async (original) => ({ ...(await original<typeof import('./selfPicture')>()), runSelfPicture: fakes.self }));

const panel = (mode: string, writeBackToSelf = false): BuiltinPanel => ({ mode, writeBackToSelf, promptPrefix: '全景,' });

describe('the built-in panel of a plug-in type', () => {
  beforeEach(() => Object.values(fakes).forEach((f) => f.mockReset()));

  it.each([
    ['image write-back', panel('image', true), 'image', '海边', 'self', ['c', 'p', '海边', '全景,']],
    ['image into new pictures', panel('image'), 'image', '海边', 'images', ['c', 'p', '全景,海边']],
    ['video', panel('video'), 'video', '海边', 'media', ['c', 'p', 'video', '全景,海边']],
    ['audio', panel('audio'), 'audio', '海边', 'media', ['c', 'p', 'audio', '全景,海边']],
    ['text', panel('text'), 'text', '写一句', 'media', ['c', 'p', 'text', '全景,写一句']],
    ['blank text runs from the inputs without the prefix', panel('text'), 'text', '  ', 'media', ['c', 'p', 'text', '']],
    ['write-back only applies to pictures', panel('video', true), 'video', '海边', 'media', ['c', 'p', 'video', '全景,海边']],
  ] as const)('%s', async (_name, builtin, mode, prompt, runner, args) => {
    await runPluginPanel('c', 'p', builtin, mode, prompt);
    const calls = { self: fakes.self, images: fakes.images, media: fakes.media };
    for (const [name, fake] of Object.entries(calls)) expect(fake.mock.calls).toEqual(name === runner ? [args] : []);
  });

  it('answers an unknown mode with the not-open notice', async () => {
    await runPluginPanel('c', 'p', panel('image'), 'model', '海边');
    expect(fakes.info).toHaveBeenCalledWith('该生成方式暂未开放');
    expect([fakes.self, fakes.images, fakes.media].every((f) => f.mock.calls.length === 0)).toBe(true);
  });
});

describe('where a plug-in node’s results land', () => {
  const plugin: CanvasNode = { id: 'p', type: 'pano-node', title: '全景', position: { x: 100, y: 50 }, width: 500, height: 300, metadata: { status: 'idle', yaw: 30 } };
  const oldOutput: CanvasNode = { id: 'old', type: 'video', title: '旧', position: { x: 700, y: 50 }, width: 420, height: 236, metadata: {} };
  const wired: CanvasConnection[] = [{ id: 'p-old', fromNodeId: 'p', toNodeId: 'old' }];
  const newId = (i: number) => `n${i}`;

  it.each([
    ['video', 1, { x: 100 + 500 + 96, y: 50 }],
    ['audio', 1, { x: 696, y: 50 + (300 - 120) / 2 }],
    ['text', 1, { x: 100 + 436, y: 50 }],
  ])('%s: one new node wired from the plug-in node, nothing reused', (type, count, at) => {
    // a plug-in node is no config node: its empty outputs are never refilled
    const plan = configTargets(plugin, [plugin, oldOutput], [], type, count, '海边', newId);
    expect(plan.reuse).toEqual([]);
    expect(plan.add.map((n) => [n.type, n.position.x, n.position.y])).toEqual([[type, at.x, at.y]]);
    expect(plan.connections).toEqual([{ id: 'p-n0', fromNodeId: 'p', toNodeId: 'n0' }]);
  });

  it.each([
    [1, ['n1'], ['p-n1']],
    [3, ['n0', 'n1', 'n2'], ['p-n3', 'n3-n0', 'n3-n1', 'n3-n2']],
  ])('image ×%i: a new picture right of the node, the plug-in node itself untouched', (count, targets, links) => {
    const plan = imagePlan(plugin, [plugin, oldOutput], wired, count, '海边', false, newId);
    expect(plan.targets).toEqual(targets);
    expect(plan.connections.map((c) => c.id)).toEqual(links);
    expect(plan.add.find((n) => n.id === `n${count}`)?.position).toEqual({ x: 100 + 436, y: 50 });
    expect(plan.patch).toEqual({});
  });

  it('takes its settings from its own `generation` overrides', () => {
    const withSettings = { ...plugin, metadata: { ...plugin.metadata, generation: { prompt: '海边', paramsOverride: { seconds: '8', vquality: '1080' } } } };
    const params = effectiveParams('video', withSettings, { ...defaultConfig(), videoSeconds: '4' });
    expect([params.seconds, params.vquality]).toEqual(['8', '1080']);
  });
});
