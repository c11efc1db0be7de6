import { describe, expect, it } from 'vitest';
import { makeNode } from '../../documents/nodeTypes';
import { batchOutcome, configTargets, fittedBox, imagePlan, referenceLimitText } from './imageTargets';
import { cancelTasksFrom, finishTask, registerTask, useRunningStore } from './taskRegistry';

const node = (id: string, type: string, x = 0, y = 0, metadata: Record<string, unknown> = {}) => makeNode(type, id, { x, y }, metadata);

describe('config image targets', () => {
  const config = node('c', 'config', 0, 0);
  it('reuses empty idle outputs by y then x and adds the rest under the last, 36 apart', () => {
    const outputs = [node('low', 'image', 436, 300), node('high', 'image', 436, 0), node('busy', 'image', 436, 600, { status: 'loading' }), node('full', 'image', 436, 900, { content: 'data:x' })];
    const links = outputs.map((n) => ({ id: n.id, fromNodeId: 'c', toNodeId: n.id }));
    const plan = configTargets(config, [config, ...outputs], links, 'image', 3, '  一只非常非常非常非常非常非常非常非常非常非常长的猫咪在草地上  ', (i) => `new${i}`);
    expect(plan.reuse).toEqual(['high', 'low']);
    expect(plan.add.map((n) => [n.id, n.position, n.metadata.status])).toEqual([['new2', { x: 436, y: 576 }, 'loading']]);
    expect(plan.add[0].title).toBe('一只非常非常非常非常非常非常非常非常非常非常长的猫咪在草地上'.slice(0, 32));
    expect(plan.connections).toEqual([{ id: 'c-new2', fromNodeId: 'c', toNodeId: 'new2' }]);
  });

  it('without outputs, new pictures go right of the config node titled "Generated Image"', () => {
    const plan = configTargets(config, [config], [], 'image', 2, '', (i) => `n${i}`);
    expect(plan.add.map((n) => [n.position, n.title])).toEqual([
      [{ x: 436, y: 0 }, 'Generated Image'],
      [{ x: 436, y: 276 }, 'Generated Image'],
    ]);
  });

  it.each([
    ['video', 'Generated Video', { x: 436, y: 0 }],
    ['audio', 'Generated Audio', { x: 436, y: 60 }],
    ['text', 'Generated Text', { x: 436, y: 0 }],
  ])('a %s output is reused when empty, else made right of the config node as "%s"', (type, title, position) => {
    const empty = node('out', type, 436, 300);
    const full = node('done', type, 436, 0, { content: 'x' });
    const links = [empty, full].map((n) => ({ id: n.id, fromNodeId: 'c', toNodeId: n.id }));
    expect(configTargets(config, [config, empty, full], links, type, 1, '', (i) => `n${i}`).reuse).toEqual(['out']);
    const made = configTargets(config, [config, full], links.slice(1), type, 1, '', (i) => `n${i}`);
    expect(made.add.map((n) => [n.type, n.title, n.position, n.metadata.status])).toEqual([[type, title, position, 'loading']]);
    expect(made.connections).toEqual([{ id: 'c-n0', fromNodeId: 'c', toNodeId: 'n0' }]);
  });

  it('a new video sits 96 right of a wide source, shaped by its size setting inside 420 × 236', () => {
    const wide = { ...node('w', 'text', 100, 50), width: 500 };
    const shape = (size: string) => configTargets(wide, [wide], [], 'video', 1, '', (i) => `n${i}`, size).add.map((n) => [n.position, n.width, n.height])[0];
    expect(shape('9:16')).toEqual([{ x: 696, y: 50 }, 133, 236]);
    expect(shape('1280x720')).toEqual([{ x: 696, y: 50 }, 420, 236]);
    expect(shape('1:1')).toEqual([{ x: 696, y: 50 }, 236, 236]);
    expect(shape('auto')).toEqual([{ x: 696, y: 50 }, 420, 236]);
  });

  it('a video result fits inside 420 × 420 around its centre', () => {
    const target = { ...node('v', 'video', 0, 0), width: 420, height: 236 };
    expect(fittedBox(target, { width: 720, height: 1280 }, { width: 420, height: 420 })).toEqual({ position: { x: 92, y: -92 }, width: 236, height: 420 });
  });

  it('fits a result into the default box around the old centre', () => {
    const target = { ...node('t', 'image', 0, 0), width: 340, height: 240 };
    expect(fittedBox(target, { width: 1200, height: 800 })).toEqual({ position: { x: 0, y: 6.5 }, width: 340, height: 227 });
    expect(fittedBox(target, null)).toEqual({ position: { x: 0, y: 0 }, width: 340, height: 240 });
  });

  it.each([
    [3, 0, undefined, null],
    [3, 1, 'quota', '部分图片生成失败'],
    [0, 4, 'quota', 'quota'],
    [0, 4, undefined, '生成失败'],
  ])('%d done and %d failed (first error %s): %s', (done, failed, first, text) => expect(batchOutcome(done, failed, first)).toBe(text));
});

describe('image plan from a node other than a config node', () => {
  const ids = (i: number) => `n${i}`;
  it('one picture from an image goes into the image itself', () => {
    const image = node('img', 'image', 0, 0, { content: 'data:x' });
    expect(imagePlan(image, [image], [], 1, 'p', true, ids)).toEqual({ targets: ['img'], add: [], connections: [], patch: {} });
  });

  it('an image making 3 becomes a batch root with children in two columns', () => {
    const image = { ...node('img', 'image', 100, 50, { content: 'data:x', batchChildIds: ['old'] }), width: 340, height: 240 };
    const plan = imagePlan(image, [image], [], 3, '', true, ids);
    expect(plan.targets).toEqual(['n0', 'n1', 'n2']);
    expect(plan.rootId).toBe('img');
    expect(plan.add.map((n) => [n.position, n.title, n.metadata.batchRootId, n.metadata.sourceNodeId])).toEqual([
      [{ x: 560, y: 50 }, 'Generated Image', 'img', 'img'],
      [{ x: 936, y: 50 }, 'Generated Image', 'img', 'img'],
      [{ x: 560, y: 326 }, 'Generated Image', 'img', 'img'],
    ]);
    expect(plan.patch).toEqual({ img: { isBatchRoot: true, batchChildIds: ['old', 'n0', 'n1', 'n2'], imageBatchExpanded: true, batchUsesReferenceImages: true } });
    expect(plan.connections.map((c) => `${c.fromNodeId}>${c.toNodeId}`)).toEqual(['img>n0', 'img>n1', 'img>n2']);
  });

  it('another source gets a new root at x + 436, connected from it', () => {
    const text = node('t', 'text', 10, 20, { content: 'cat' });
    const single = imagePlan(text, [text], [], 1, '一只猫', false, ids);
    expect(single.add.map((n) => [n.id, n.position, n.title, n.metadata.status])).toEqual([['n1', { x: 446, y: 20 }, '一只猫', 'loading']]);
    expect(single.connections).toEqual([{ id: 't-n1', fromNodeId: 't', toNodeId: 'n1' }]);
    const batch = imagePlan(text, [text], [], 2, '', false, ids);
    expect(batch.rootId).toBe('n2');
    expect(batch.add[0].metadata).toMatchObject({ isBatchRoot: true, batchChildIds: ['n0', 'n1'], batchUsesReferenceImages: false });
    expect(batch.add[1].metadata.sourceNodeId).toBeUndefined();
  });
});

it('the reference limit text', () => {
  expect(referenceLimitText(4, 2)).toBe('参考图共 4 张超过当前模型上限 2 张,已保留前 2 张,丢弃 2 张');
});

describe('task registry', () => {
  it('a new task on a target cancels the old one; stopping clears the running marker', () => {
    const first = registerTask('t', 'c');
    const second = registerTask('t', 'c');
    expect(first.signal.aborted).toBe(true);
    expect(useRunningStore.getState().running).toBe('c');
    finishTask('t', first);
    expect(useRunningStore.getState().running).toBe('c');
    expect(cancelTasksFrom('c')).toBe(true);
    expect(second.signal.aborted).toBe(true);
    expect(useRunningStore.getState().running).toBeNull();
  });
});
