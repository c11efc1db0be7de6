import { describe, expect, it } from 'vitest';
import { readAiConfig } from '../ai/configStore';
import type { CanvasNode, CanvasRecord, NodeMetadata } from '../documents/types';
import { prepareRun, unitFingerprint } from './prepare';

const node = (id: string, type: string, metadata: NodeMetadata = {}, y = 0): CanvasNode => ({ id, type, title: id, position: { x: 0, y }, width: 100, height: 100, metadata });
const record = (nodes: CanvasNode[], pairs: [string, string][] = []): CanvasRecord =>
  ({ id: 'c', title: 'c', nodes, connections: pairs.map(([a, b]) => ({ id: `${a}>${b}`, fromNodeId: a, toNodeId: b })) }) as unknown as CanvasRecord;
const ai = readAiConfig();

describe('preparing a run', () => {
  it.each([
    ['no units', record([node('t', 'text')]), undefined, '画布上还没有可执行的生成配置'],
    ['a cycle of two', record([node('a', 'config'), node('x', 'image', { content: 'x' }), node('b', 'config'), node('y', 'image', { content: 'y' })], [['a', 'x'], ['x', 'b'], ['b', 'y'], ['y', 'a']]), undefined, '工作流成环无法执行(涉及 2 个单元),请检查连线'],
    ['a start outside the plan', record([node('a', 'config')]), 't', '该节点不在工作流中'],
  ])('%s', (_name, canvas, start, message) => {
    expect(prepareRun(canvas, ai, start)).toEqual({ ok: false, message });
  });

  it('a chain config → image → config → video costs each unit', () => {
    const canvas = record(
      [node('c1', 'config', { generationMode: 'image', model: 'm1', count: 2 }), node('img', 'image', {}, 200), node('c2', 'config', { generationMode: 'video', model: 'm2', seconds: '5' }, 400), node('v', 'video', {}, 600)],
      [['c1', 'img'], ['img', 'c2'], ['c2', 'v']],
    );
    const prepared = prepareRun(canvas, ai);
    if (!prepared.ok) throw new Error(prepared.message);
    expect(prepared.run.plan.order).toEqual(['config:c1', 'config:c2']);
    expect(prepared.run.lines).toEqual(['视频镜头 1 个 · 共 5 秒', '图片 2 张', 'm1:1 次 · 图 2 张', 'm2:1 次 · 视频 5 秒']);
  });

  it('a config whose fingerprint matches and whose output stands is reused; all reused says so', () => {
    const config = node('c1', 'config', { generationMode: 'image', composerContent: 'p' });
    const canvas = record([config, node('img', 'image', { content: 'file:1', status: 'success' }, 200)], [['c1', 'img']]);
    const fp = unitFingerprint({ id: 'config:c1', kind: 'config', nodeId: 'c1', deps: [] }, canvas, ai);
    config.metadata.inputFingerprint = fp;
    expect(prepareRun(canvas, ai)).toEqual({ ok: false, message: '所有内容都没有变化,已直接复用现有结果' });
    const fromHere = prepareRun(canvas, ai, 'c1');
    expect(fromHere.ok && [...fromHere.run.states]).toEqual([['config:c1', 'queued']]);
  });
});
