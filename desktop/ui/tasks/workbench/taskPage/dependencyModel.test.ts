import { describe, expect, it } from 'vitest';
import type { TaskRecord } from '../../model/record';
import { orderChildren, splitDownstream, splitUpstream, upstreamChoices, type DepRecord } from './dependencyModel';

const child = (id: string, queued_at?: string): TaskRecord => ({ id, queued_at });
const A = child('A', '2024-06-02T03:00:00Z');
const B = child('B', '2024-06-02T01:00:00Z');
const C = child('C', '2024-06-02T02:00:00Z');
const deps = (entries: Record<string, string[]>) =>
  new Map<string, DepRecord>(Object.entries(entries).map(([id, upstream]) => [id, { upstream, downstream: [] }]));

describe('child order', () => {
  it.each([
    ['dependencies', deps({ A: [], B: ['C'], C: ['A'] }), ['A', 'C', 'B']],
    ['a cycle falls back to queue time', deps({ A: [], B: ['C'], C: ['B'] }), ['A', 'B', 'C']],
    ['records still loading', deps({ A: [], B: ['C'] }), ['B', 'C', 'A']],
    ['upstream outside the children is ignored', deps({ A: ['X'], B: [], C: [] }), ['B', 'C', 'A']],
  ])('%s', (_name, records, order) => {
    expect(orderChildren([A, B, C], records).map((task) => task.id)).toEqual(order);
  });

  it('puts missing queue times last and keeps list position on ties', () => {
    const list = [child('x'), child('y', '2024-01-01'), child('z')];
    expect(orderChildren(list, undefined).map((task) => task.id)).toEqual(['y', 'x', 'z']);
  });
});

describe('indirect links', () => {
  const tasks = new Map([A, B, C].map((task) => [task.id, { ...task, sort_order: 0 }]));
  it('an upstream another upstream depends on is indirect', () => {
    expect(splitUpstream(['C', 'A', 'ghost'], deps({ C: ['A'] }), tasks)).toEqual({ direct: ['C', 'ghost'], indirect: ['A'] });
  });

  it('a downstream that depends on another downstream is indirect', () => {
    expect(splitDownstream(['B', 'C'], deps({ B: ['C'], C: ['A'] }), tasks)).toEqual({ direct: ['C'], indirect: ['B'] });
  });

  it('offers siblings not yet linked', () => {
    expect(upstreamChoices([A, B, C], 'B', { upstream: ['C'], downstream: [] }).map((task) => task.id)).toEqual(['A']);
  });
});
