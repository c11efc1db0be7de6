import { describe, expect, it } from 'vitest';
import type { CanvasConnection, CanvasNode, NodeMetadata } from '../documents/types';
import { takeSnapshot, unitSucceeded } from './changeTest';
import { appliedFromNodes, inPageEndMessage, keptRunState, pendingResults, resultTarget, runEndMessage } from './deviceResults';
import { movePicturesIntoPlaceholders } from './placeholderMove';

const node = (id: string, type: string, metadata: NodeMetadata = {}, x = 0, y = 0): CanvasNode => ({
  id,
  type,
  title: id,
  position: { x, y },
  width: 100,
  height: 80,
  metadata,
});
const link = (from: string, to: string): CanvasConnection => ({ id: `${from}>${to}`, fromNodeId: from, toNodeId: to });

describe('change test', () => {
  const before = [node('U', 'image', { generation: {} }), node('O', 'image', { content: 'o', status: 'success' })];
  const snapshot = takeSnapshot(before);
  it.each([
    ['own node gains content', [node('U', 'image', { content: 'x', status: 'success' }), before[1]], true],
    ['own picture re-made at an address of the same length', [before[0], node('O', 'image', { content: 'p', status: 'success' })], true],
    ['own node in error', [node('U', 'image', { content: 'x', status: 'error' }), before[1]], false],
    ['a new node without error', [...before, node('N', 'image', { content: 'n' })], true],
    ['a changed node in error', [...before, node('N', 'image', { status: 'error' })], false],
    ['no change', before, false],
  ])('%s → %s', (_, after, success) => {
    expect(unitSucceeded('U', snapshot, after)).toBe(success);
  });
});

describe('placeholder move', () => {
  it('moves new pictures by y then x into empty placeholders by y, redirecting connections without loops or duplicates', () => {
    const before = [node('C', 'config'), node('P2', 'image', { autoPlaceholder: true }, 0, 300), node('P1', 'image', { autoPlaceholder: true }, 0, 100)];
    const snapshot = takeSnapshot(before);
    const nodes = [...before, node('N2', 'image', { content: 'b' }, 50, 10), node('N1', 'image', { content: 'a' }, 10, 10), node('N3', 'image', { content: 'c' }, 0, 500)];
    nodes[4].title = 'first';
    const connections = [link('C', 'P1'), link('C', 'P2'), link('C', 'N1'), link('N1', 'P1'), link('C', 'N2')];
    const result = movePicturesIntoPlaceholders('C', snapshot, nodes, connections);
    expect(result.nodes.map((n) => n.id)).toEqual(['C', 'P2', 'P1', 'N3']);
    expect(result.nodes.find((n) => n.id === 'P1')).toMatchObject({ title: 'first', metadata: { content: 'a' }, position: { x: 0, y: 100 } });
    expect(result.nodes.find((n) => n.id === 'P2')!.metadata.content).toBe('b');
    expect(result.connections.map((c) => `${c.fromNodeId}>${c.toNodeId}`)).toEqual(['C>P1', 'C>P2']);
  });
});

describe('device results', () => {
  const config = node('C', 'config', {}, 10, 20);
  it.each([
    ['tailframe', node('T', 'image'), 'image', [], [], { kind: 'fill', nodeId: 'T', type: 'image' }],
    ['exec', node('E', 'video', { generation: {} }), 'video', [], [], { kind: 'fill', nodeId: 'E', type: 'video' }],
    ['config', config, 'video', [node('full', 'video', { content: 'x' }), node('V', 'video')], [link('C', 'full'), link('C', 'V')], { kind: 'fill', nodeId: 'V', type: 'video' }],
    ['config', config, 'image', [node('V', 'video')], [link('C', 'V')], { kind: 'create', type: 'image', title: '离线生成图片', position: { x: 206, y: 20 }, from: 'C' }],
    ['config', config, 'video', [], [], { kind: 'create', type: 'video', title: '离线生成视频', position: { x: 206, y: 20 }, from: 'C' }],
    ['merge', node('M', 'merge', {}, 0, 0), '', [], [], { kind: 'create', type: 'video', title: '合并视频', position: { x: 196, y: 0 }, from: 'M' }],
  ] as const)('%s result (%s)', (kind, stepNode, mode, nodes, connections, target) => {
    expect(resultTarget(kind, stepNode, mode, nodes, connections)).toEqual(target);
  });

  it('applies each successful result once; a reload rebuilds the set from nodes carrying the output', () => {
    const run = {
      id: 'r1',
      project_id: 'c',
      status: 'running',
      results: [
        { id: 'a', status: 'success', outputs: ['file:1'] },
        { id: 'b', status: 'success', outputs: ['file:2'] },
        { id: 'c', status: 'running' },
        { id: 'd', status: 'success', outputs: ['https://elsewhere'] },
      ],
    };
    const fromNodes = appliedFromNodes(run.results, [node('x', 'image', { storageKey: 'file:1' })]);
    expect([...fromNodes]).toEqual(['a']);
    expect(pendingResults(run, fromNodes).map((r) => r.id)).toEqual(['b']);
  });

  it('messages and kept states', () => {
    expect([runEndMessage('running'), runEndMessage('success'), runEndMessage('stopped'), runEndMessage('error')]).toEqual([
      null,
      '离线工作流已完成,产物已回填画布',
      '离线工作流已停止',
      '离线工作流停在断点,修复失败节点后可再次运行',
    ]);
    expect(inPageEndMessage({ breakpoint: true, stopped: false, done: 1, reused: 0 })).toBe('工作流已停在断点:完成 1 个单元,请修复失败节点后再次运行(已完成的不会重跑)');
    expect(inPageEndMessage({ breakpoint: false, stopped: false, done: 1, reused: 1 })).toBe('工作流完成:执行 1 个单元,复用 1 个');
    expect(inPageEndMessage({ breakpoint: false, stopped: true, done: 2, reused: 1 })).toBe('工作流已停止:完成 2 个单元');
    expect(['error', 'skipped', 'success', 'queued'].map(keptRunState)).toEqual(['error', 'skipped', undefined, undefined]);
  });
});
