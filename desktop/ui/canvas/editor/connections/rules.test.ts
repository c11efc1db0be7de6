import { describe, expect, it } from 'vitest';
import { makeNode } from '../../documents/nodeTypes';
import { connectionFor, dropTarget, type HandleType } from './rules';

const node = (id: string, type: string, x = 0, y = 0, groupId?: string) => makeNode(type, id, { x, y }, groupId ? { groupId } : {});

describe('connectionFor', () => {
  const group = node('g', 'group');
  const other = node('g2', 'group');
  const member = node('m', 'image', 0, 0, 'g');
  const image = node('i', 'image');
  const text = node('t', 'text');
  const config = node('c', 'config');
  const config2 = node('c2', 'config');
  const shot = node('s', 'shot');
  const character = node('ch', 'character');
  const cases: [string, ReturnType<typeof node> | undefined, ReturnType<typeof node> | undefined, HandleType, [string, string] | null][] = [
    ['same node', image, image, 'source', null],
    ['missing node', image, undefined, 'source', null],
    ['two groups', group, other, 'source', null],
    ['group onto its member', group, member, 'source', null],
    ['group onto another node', group, image, 'target', ['g', 'i']],
    ['member onto its own group', member, group, 'source', null],
    ['node onto a group', image, group, 'source', ['g', 'i']],
    ['character onto a shot', character, shot, 'target', ['ch', 's']],
    ['shot onto a character', shot, character, 'source', ['ch', 's']],
    ['two config nodes', config, config2, 'source', null],
    ['anything onto a config', image, config, 'target', ['i', 'c']],
    ['config left handle onto an image', config, image, 'target', ['i', 'c']],
    ['config right handle onto an image', config, image, 'source', ['c', 'i']],
    ['plain pair from the left handle', text, image, 'target', ['t', 'i']],
  ];
  it.each(cases)('%s', (_, a, b, handle, expected) => {
    const result = connectionFor(a, b, handle);
    expect(result && [result.from, result.to]).toEqual(expected);
  });
});

describe('dropTarget', () => {
  const start = node('a', 'text', -1000, 0);
  const k = 1;
  it.each([
    ['inside beats the handle zone of a node above', [node('in', 'image', 0, 0), node('top', 'image', 350, 0)], { x: 330, y: 120 }, 'in'],
    ['ties go to the topmost', [node('low', 'image', 0, 0), node('high', 'image', 10, 10)], { x: 100, y: 100 }, 'high'],
    ['within 40 of the left handle', [node('h', 'image', 100, 0)], { x: 70, y: 120 }, 'h'],
    ['within 32 around', [node('r', 'image', 0, 0)], { x: 170, y: 260 }, 'r'],
  ])('%s', (_, candidates, pointer, expected) => {
    const outcome = dropTarget(candidates, start, 'source', pointer, k);
    expect(outcome.kind === 'node' && outcome.id).toBe(expected);
  });

  it('scales the zones by 1/k', () => {
    const target = node('h', 'image', 100, 0);
    expect(dropTarget([target], start, 'source', { x: 30, y: 120 }, 0.5).kind).toBe('node');
    expect(dropTarget([target], start, 'source', { x: 30, y: 120 }, 1).kind).toBe('empty');
  });

  it('skips the start node and cancels near an unconnectable node', () => {
    const configA = node('c1', 'config', 0, 0);
    const configB = node('c2', 'config', 400, 0);
    expect(dropTarget([configA, configB], configA, 'source', { x: 500, y: 100 }, 1)).toEqual({ kind: 'cancel' });
    expect(dropTarget([configA], configA, 'source', { x: 100, y: 100 }, 1)).toEqual({ kind: 'empty' });
  });
});
