import { describe, expect, it } from 'vitest';
import { makeNode } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { droppedOrder, durationText, fittedVideoBox, mergeInputs, mergeTarget, movedOrder, slotAt, videoFileId } from './mergeList';

const node = (id: string, type: string, metadata: Record<string, unknown> = {}): CanvasNode => makeNode(type, id, { x: 10, y: 20 }, metadata);
const video = (id: string) => node(id, 'video', { content: `data:video/mp4;${id}`, storageKey: `file:${id}` });
const link = (from: string, to: string) => ({ id: `${from}-${to}`, fromNodeId: from, toNodeId: to });

describe('merge list', () => {
  const videos = ['a', 'b', 'c'].map(video);
  const others = [node('img', 'image', { content: 'data:x' }), node('empty', 'video')];
  const connections = ['c', 'img', 'a', 'empty', 'b', 'a'].map((id) => link(id, 'm'));

  it.each([
    [[], ['c', 'a', 'b']],
    [['b'], ['b', 'c', 'a']],
    [['a', 'gone', 'c'], ['a', 'c', 'b']],
  ])('mergeOrder %j orders the connected videos with content as %j', (mergeOrder, expected) => {
    const merge = node('m', 'merge', { mergeOrder });
    expect(mergeInputs({ nodes: [merge, ...videos, ...others], connections }, 'm').map((n) => n.id)).toEqual(expected);
  });

  it.each([
    ['b', -1, ['b', 'a', 'c']],
    ['b', 1, ['a', 'c', 'b']],
    ['a', -1, ['a', 'b', 'c']],
    ['c', 1, ['a', 'b', 'c']],
  ] as const)('moving %s by %d gives %j', (id, step, expected) => expect(movedOrder(videos, id, step)).toEqual(expected));

  it.each([
    ['a', 3, ['b', 'c', 'a']],
    ['c', 0, ['c', 'a', 'b']],
    ['a', 2, ['b', 'a', 'c']],
    ['b', 1, ['a', 'b', 'c']],
    ['b', 2, ['a', 'b', 'c']],
    ['gone', 0, ['a', 'b', 'c']],
  ] as const)('dropping %s into gap %d gives %j', (id, slot, expected) => expect(droppedOrder(videos, id, slot)).toEqual(expected));

  it.each([
    [5, 0],
    [15, 1],
    [25, 2],
    [99, 3],
  ])('a pointer at y %d is over gap %d of rows centred at 10, 20, 30', (y, slot) => expect(slotAt([10, 20, 30], y)).toBe(slot));

  it('reads file ids from keys, then device addresses; others have none', () => {
    expect(videoFileId(video('v1'))).toBe('v1');
    expect(videoFileId(node('x', 'video', { content: 'https://elsewhere.example/v.mp4' }))).toBeNull();
    expect(videoFileId(node('y', 'video', { content: 'data:video/mp4;base64,AA' }))).toBeNull();
  });

  it('a merge node makes "合并视频" right of it, same y; a video node merges into itself', () => {
    const merge = { ...node('m', 'merge'), width: 320 };
    const plan = mergeTarget(merge, 'out', (type, id, at) => makeNode(type, id, at));
    expect([plan.add?.type, plan.add?.title, plan.add?.position]).toEqual(['video', '合并视频', { x: 426, y: 20 }]);
    expect(plan.connection).toEqual({ id: 'm-out', fromNodeId: 'm', toNodeId: 'out' });
    expect(mergeTarget(video('v'), 'out', (type, id, at) => makeNode(type, id, at))).toEqual({ id: 'v' });
  });

  it.each([
    [{ width: 1920, height: 1080 }, { width: 420, height: 236 }],
    [{ width: 720, height: 1280 }, { width: 236, height: 420 }],
    [{}, { width: 420, height: 236 }],
  ])('fits %j into 420 × 420 as %j', (natural, box) => expect(fittedVideoBox(natural)).toEqual(box));

  it.each([
    [6000, '6.0s'],
    [1234, '1.2s'],
    [undefined, ''],
  ])('duration %s reads %s', (ms, text) => expect(durationText(ms)).toBe(text));
});
