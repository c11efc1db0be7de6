import { describe, expect, it } from 'vitest';
import type { CanvasNode } from '../documents/types';
import { runInPage, type InPageHost } from './inPageRun';
import { plan, type Plan, type Unit } from './plan';
import type { UnitState } from './reuse';

const unit = (id: string, deps: string[] = []): Unit => ({ id: `config:${id}`, kind: 'config', nodeId: id, deps: deps.map((d) => `config:${d}`) });
const chainPlan: Plan = { units: [unit('a'), unit('b', ['a']), unit('c', ['b'])], order: ['config:a', 'config:b', 'config:c'], cycle: [] };

function fakeHost(outcomes: Record<string, 'content' | 'nothing' | 'throw'>, stopAfter = Infinity) {
  let nodes: CanvasNode[] = [];
  const ran: string[] = [];
  const badges: string[] = [];
  const host: InPageHost = {
    nodes: () => nodes,
    async execute(u) {
      ran.push(u.nodeId);
      const outcome = outcomes[u.nodeId] ?? 'content';
      if (outcome === 'throw') throw new Error('failed');
      if (outcome === 'content') nodes = [...nodes, { id: `out-${u.nodeId}`, type: 'image', title: '', position: { x: 0, y: 0 }, width: 1, height: 1, metadata: { content: 'x' } }];
    },
    showStates: (states) => badges.push([...states.values()].join(',')),
    succeeded: () => {},
    stopRequested: () => ran.length >= stopAfter,
  };
  return { host, ran, badges };
}

const queued = (plan: Plan, skipped: string[] = []) => new Map<string, UnitState>(plan.order.map((id) => [id, skipped.includes(id) ? 'skipped' : 'queued']));

describe('in-page run', () => {
  it('runs in order, one at a time, and reports reuse', async () => {
    const { host, ran, badges } = fakeHost({});
    const outcome = await runInPage(chainPlan, queued(chainPlan, ['config:a']), host);
    expect(ran).toEqual(['b', 'c']);
    expect(badges).toContain('skipped,running,queued');
    expect(outcome.message).toBe('工作流完成:执行 2 个单元,复用 1 个');
  });

  it.each([
    ['nothing', 'a unit that produced nothing'],
    ['throw', 'a unit that failed'],
  ] as const)('%s: %s stops at the breakpoint and skips its dependants', async (outcome, _why) => {
    const { host, ran } = fakeHost({ b: outcome });
    const result = await runInPage(chainPlan, queued(chainPlan), host);
    expect(ran).toEqual(['a', 'b']);
    expect([...result.states.values()]).toEqual(['success', 'error', 'skipped']);
    expect(result.message).toBe('工作流已停在断点:完成 1 个单元,请修复失败节点后再次运行(已完成的不会重跑)');
  });

  it('stops after the current unit when asked', async () => {
    const { host, ran } = fakeHost({}, 1);
    const result = await runInPage(chainPlan, queued(chainPlan), host);
    expect(ran).toEqual(['a']);
    expect(result.message).toBe('工作流已停止:完成 1 个单元');
  });

  it('passes a chain\'s first picture on: the placeholder that feeds the next config re-made at a same-length address counts as done', async () => {
    const node = (id: string, type: string, metadata: CanvasNode['metadata'] = {}): CanvasNode => ({ id, type, title: '', position: { x: 0, y: 0 }, width: 1, height: 1, metadata });
    let nodes: CanvasNode[] = [
      node('c0', 'config'),
      node('p0', 'image', { autoPlaceholder: true }),
      node('t1', 'text', { content: '第二镜' }),
      node('c1', 'config'),
      node('p1', 'image', { autoPlaceholder: true }),
    ];
    const link = (from: string, to: string) => ({ id: `${from}-${to}`, fromNodeId: from, toNodeId: to });
    const chain = plan({ nodes, connections: [link('c0', 'p0'), link('p0', 'c1'), link('t1', 'c1'), link('c1', 'p1')] });
    let files = 0;
    // each picture lands under a new device address: file-1, file-2, … all of one length
    const land = (id: string) => {
      const content = `http://127.0.0.1:9/api/files/file-${++files}/raw`;
      nodes = nodes.map((n) => (n.id === id ? { ...n, metadata: { ...n.metadata, content, status: 'success' } } : n));
    };
    const host: InPageHost = {
      nodes: () => nodes,
      execute: async (u) => land(u.kind === 'config' ? `p${u.nodeId.slice(1)}` : u.nodeId),
      showStates: () => {},
      succeeded: () => {},
      stopRequested: () => false,
    };
    const outcome = await runInPage(chain, queued(chain), host);
    expect(chain.order).toEqual(['config:c0', 'exec:p0', 'config:c1']);
    expect([...outcome.states.values()]).toEqual(['success', 'success', 'success']);
    expect(outcome.message).toBe('工作流完成:执行 3 个单元');
  });
});
