import { describe, expect, it } from 'vitest';
import { makeNode } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { dotRadius, tilePlan } from './background';
import { cullWindow, edgeBounds, GridIndex, needsRecull } from './cull';
import { droppedKind, droppedSize, dropPosition } from './drop';
import { releaseMemberships } from './groupJoin';
import { relockRatio, resizeBox } from './resize';
import { clickSelection, dragSet, marqueeSelection } from './selection';
import { focusViewport, percentToScale, scaleToPercent, sliderZoom, toWorld, wheelZoom } from './viewport';

const at = (id: string, type: string, x: number, y: number, metadata: Record<string, unknown> = {}, size?: [number, number]): CanvasNode => {
  const node = makeNode(type, id, { x, y }, metadata);
  if (size) [node.width, node.height] = size;
  return node;
};

describe('zoom', () => {
  it.each([
    [100, 1, 1 / 1.1],
    [-100, 1, 1.1],
    [-300, 4.9, 5],
    [1000, 0.06, 0.05],
  ])('wheel deltaY %d at k %d gives k %d and keeps the world point under the pointer', (deltaY, k, expected) => {
    const view = { x: 40, y: -20, k };
    const pointer = { x: 300, y: 200 };
    const next = wheelZoom(view, deltaY, pointer);
    expect(next.k).toBeCloseTo(expected, 10);
    const before = toWorld(view, pointer);
    const after = toWorld(next, pointer);
    expect(after.x).toBeCloseTo(before.x, 8);
    expect(after.y).toBeCloseTo(before.y, 8);
  });

  it.each([
    [5, 0.05],
    [1, 0.05],
    [250, 2.5],
    [900, 5],
  ])('slider %d %% is scale %d', (percent, k) => {
    expect(percentToScale(percent)).toBe(k);
    expect(scaleToPercent(k)).toBe(Math.min(500, Math.max(5, percent)));
  });

  it('the slider zooms about the view centre', () => {
    const size = { width: 800, height: 600 };
    const view = { x: 10, y: 20, k: 1 };
    const next = sliderZoom(view, 200, size);
    expect(toWorld(next, { x: 400, y: 300 })).toEqual(toWorld(view, { x: 400, y: 300 }));
  });

  it.each([
    [{ x: 0, y: 0, width: 400, height: 300 }, 1.2],
    [{ x: 0, y: 0, width: 100, height: 100 }, 1.5],
    [{ x: 0, y: 0, width: 100000, height: 100 }, 0.05],
  ])('focus scale for %o is %d', (rect, k) => {
    const view = focusViewport(rect, { width: 800, height: 600 });
    expect(view.k).toBeCloseTo(k);
    const centre = toWorld(view, { x: 400, y: 300 });
    expect(centre.x).toBeCloseTo(rect.width / 2);
  });
});

describe('culling', () => {
  it('finds only nodes in the window and re-culls when the view leaves it', () => {
    const nodes = [at('near', 'image', 0, 0), at('far', 'image', 20000, 0)];
    const size = { width: 1000, height: 800 };
    const view = { x: 0, y: 0, k: 1 };
    const window = cullWindow(view, size);
    expect([...new GridIndex(nodes).query(window.drawn)]).toEqual(['near']);
    expect(needsRecull(window, { ...view, x: -300 }, size)).toBe(false);
    expect(needsRecull(window, { ...view, x: -5000 }, size)).toBe(true);
    expect(needsRecull(window, { ...view, k: 1.6 }, size)).toBe(true);
  });

  it('an edge crossing the view has its curve box there', () => {
    const box = edgeBounds({ x: -5000, y: 0 }, { x: 5000, y: 100 });
    expect(box.x).toBe(-5000);
    expect(box.width).toBe(10000);
  });
});

describe('selection', () => {
  const root = at('root', 'image', 0, 0, { isBatchRoot: true, batchChildIds: ['child'] });
  const nodes = [root, at('child', 'image', 400, 0, { batchRootId: 'root' }), at('shot', 'shot', 0, 300), at('t', 'text', 500, 500)];
  const all = { x: -10, y: -10, width: 2000, height: 2000 };

  it.each([
    ['skips shots and hidden batch children', nodes, false, [], ['root', 't']],
    ['takes shown batch children', [{ ...root, metadata: { ...root.metadata, imageBatchExpanded: true } }, ...nodes.slice(1)], false, [], ['root', 'child', 't']],
    ['Shift keeps the earlier selection', nodes, true, ['x'], ['x', 'root', 't']],
  ])('marquee %s', (_, list, additive, initial, expected) => {
    expect(marqueeSelection(list as CanvasNode[], all, additive as boolean, initial as string[])).toEqual(expected);
  });

  it.each([
    [['a', 'b'], 'a', false, ['a', 'b']],
    [['a', 'b'], 'c', false, ['c']],
    [['a', 'b'], 'a', true, ['b']],
    [['a'], 'c', true, ['a', 'c']],
  ])('click on %o at %s (toggle %s)', (selected, id, toggle, expected) => {
    expect(clickSelection(selected, id, toggle)).toEqual(expected);
  });

  it('a drag carries batch children and group members', () => {
    const list = [...nodes, at('g', 'group', 0, 0), at('m', 'text', 10, 10, { groupId: 'g' })];
    expect([...dragSet(list, ['root', 'g'])].sort()).toEqual(['child', 'g', 'm', 'root']);
  });
});

describe('group join on release', () => {
  const group = at('g', 'group', 0, 0, {}, [760, 480]);
  it('joins the group under a dragged centre and moves the box 24 inside', () => {
    const nodes = [group, at('a', 'image', -100, 100, {}, [340, 240]), at('b', 'text', 200, 200, {}, [100, 100])];
    const result = releaseMemberships(nodes, new Set(['a', 'b']));
    expect(result[1]).toMatchObject({ position: { x: 24, y: 100 }, metadata: { groupId: 'g' } });
    expect(result[2]).toMatchObject({ position: { x: 324, y: 200 }, metadata: { groupId: 'g' } });
  });

  it('a box larger than the inner area aligns to its top-left', () => {
    const nodes = [group, at('a', 'image', 100, 100, {}, [900, 100])];
    expect(releaseMemberships(nodes, new Set(['a']))[1].position).toEqual({ x: 24, y: 100 });
  });

  it('a dragged group keeps memberships; otherwise nodes outside leave', () => {
    const member = at('m', 'text', 2000, 0, { groupId: 'g' });
    expect(releaseMemberships([group, member], new Set(['g', 'm']))[1]).toBe(member);
    expect(releaseMemberships([group, member], new Set(['m']))[1].metadata.groupId).toBeUndefined();
  });
});

describe('resize', () => {
  const box = { x: 0, y: 0, width: 400, height: 200 };
  it.each([
    ['free, south-east', 'se', 100, 50, null, { x: 0, y: 0, width: 500, height: 250 }],
    ['minimum size', 'se', -1000, -1000, null, { x: 0, y: 0, width: 220, height: 160 }],
    ['ratio led by width', 'se', 200, 10, 2, { x: 0, y: 0, width: 600, height: 300 }],
    ['ratio led by height, north-west anchor', 'nw', 0, -100, 2, { x: -200, y: -100, width: 600, height: 300 }],
  ] as const)('%s', (_, corner, dx, dy, ratio, expected) => {
    expect(resizeBox(box, corner, dx, dy, ratio)).toEqual(expected);
  });

  it('relocking keeps the vertical centre', () => {
    expect(relockRatio({ x: 0, y: 0, width: 400, height: 400 }, 2)).toEqual({ x: 0, y: 100, width: 400, height: 200 });
  });
});

describe('file drops', () => {
  it.each([
    ['image/png', 'a.png', 'image'],
    ['video/mp4', 'a.mp4', 'video'],
    ['', 'song.MP3', 'audio'],
    ['audio/wav', 'a.wav', 'audio'],
    ['application/pdf', 'a.pdf', null],
  ])('%s %s is %s', (type, name, kind) => expect(droppedKind(type, name)).toBe(kind));

  it.each([
    ['image', { width: 1200, height: 800 }, { width: 640, height: 427 }],
    ['image', { width: 301, height: 200 }, { width: 301, height: 200 }],
    ['video', null, { width: 420, height: 236 }],
    ['audio', null, { width: 340, height: 120 }],
  ] as const)('%s of %o fits as %o', (kind, natural, size) => {
    expect(droppedSize(kind, natural, { width: 340, height: 120 })).toEqual(size);
  });

  it('places each next file 40 further', () => expect(dropPosition({ x: 10, y: 20 }, 2)).toEqual({ x: 90, y: 100 }));
});

describe('background tiles', () => {
  it.each([
    [22, 1, 1, 1, 22],
    [22, 0.05, 1, 15, 16.5],
    [48, 0.05, 2, 4, 19.2],
  ])('spacing %d at k %d (ratio %d) packs %d cells in %d device px', (spacing, k, ratio, cells, exact) => {
    const plan = tilePlan(spacing, k, ratio);
    expect(plan.cells).toBe(cells);
    expect(plan.exact).toBeCloseTo(exact);
    expect(plan.size).toBe(Math.ceil(exact - 1e-9));
  });

  it('dot radius follows the scale', () => {
    expect(dotRadius(0.11)).toBe(0.8);
    expect(dotRadius(0.12)).toBe(1);
  });
});
