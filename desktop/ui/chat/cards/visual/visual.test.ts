// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { barLength, columnSpans, formatNumber, pieLabel, piePercents, shareText, summaryCopyText } from './format';
import { flowIsHorizontal, isNarrow, quadrantPlaces, quadrantSentence, relationEdgePaths, relationNodePlaces } from './geometry';
import { readVisualSpec, type VisualSpec } from './spec';

const labelled = (n: number, extra: object = {}) => Array.from({ length: n }, (_, i) => ({ label: `项${i + 1}`, ...extra }));
const valued = (...values: unknown[]) => values.map((value, i) => ({ label: `项${i + 1}`, value }));
const nodes = (...labels: string[]) => labels.map((label) => ({ label }));

describe('visual spec validity', () => {
  it.each<[string, unknown, boolean]>([
    ['steps of 3', { type: 'steps', items: labelled(3) }, true],
    ['flow of 2', { type: 'flow', items: labelled(2) }, false],
    ['list whose third item has no label', { type: 'list', items: [...labelled(2), { label: '  ' }] }, false],
    ['funnel of 3 values', { type: 'funnel', items: valued(3, '2', 1) }, true],
    ['funnel of 2 values', { type: 'funnel', items: valued(3, 2) }, false],
    ['bar of 2 values', { type: 'bar', items: valued(3, 2) }, true],
    ['pie with a non-numeric value', { type: 'pie', items: valued(1, 'x') }, false],
    ['pie with an infinite value', { type: 'pie', items: valued(1, Infinity) }, false],
    ['compare of 2 sides', { type: 'compare', sides: [{ label: 'A', points: ['a'] }, { label: 'B', points: ['b'] }] }, true],
    ['compare with an empty side', { type: 'compare', sides: [{ label: 'A', points: ['a'] }, { label: 'B', points: [] }] }, false],
    ['compare of 3 sides', { type: 'compare', sides: ['A', 'B', 'C'].map((label) => ({ label, points: ['p'] })) }, false],
    ['tree with a title and 2 nodes', { type: 'tree', title: '组织', nodes: nodes('a', 'b') }, true],
    ['mindmap without a title', { type: 'mindmap', nodes: nodes('a', 'b') }, false],
    ['relation of 3 nodes and an edge', { type: 'relation', nodes: nodes('a', 'b', 'c'), edges: [{ from: 'a', to: 'b' }] }, true],
    ['relation with a duplicate label', { type: 'relation', nodes: nodes('a', 'b', 'b'), edges: [{ from: 'a', to: 'b' }] }, false],
    ['relation whose only edge is a loop', { type: 'relation', nodes: nodes('a', 'b', 'c'), edges: [{ from: 'a', to: 'a' }] }, false],
    ['relation whose only edge names a stranger', { type: 'relation', nodes: nodes('a', 'b', 'c'), edges: [{ from: 'a', to: 'z' }] }, false],
    ['quadrant', { type: 'quadrant', axes: [{ label: 'x' }, { label: 'y' }], points: [{ label: 'p', x: 1, y: '2' }, { label: 'q', x: 9, y: 0 }] }, true],
    ['quadrant with one labelled axis', { type: 'quadrant', axes: [{ label: 'x' }, {}], points: [{ label: 'p', x: 1, y: 2 }, { label: 'q', x: 3, y: 3 }] }, false],
    ['summary', { type: 'summary', title: 't', conclusion: 'c', items: labelled(1) }, true],
    ['summary without a conclusion', { type: 'summary', title: 't', items: labelled(1) }, false],
    ['matrix 2 × 2', { type: 'matrix', columns: ['a', 'b'], rows: [{ label: 'r', cells: ['1', '2'] }, { label: 's', cells: ['3', '4'] }] }, true],
    ['matrix with a short row', { type: 'matrix', columns: ['a', 'b'], rows: [{ label: 'r', cells: ['1'] }, { label: 's', cells: ['3', '4'] }] }, false],
    ['unknown type', { type: 'radar', items: labelled(5) }, false],
    ['JSON text of a valid spec', JSON.stringify({ type: 'steps', items: labelled(3) }), true],
    ['JSON text of a list', '[1,2]', false],
    ['broken JSON', '{"type":', false],
  ])('%s → %s', (_name, input, valid) => {
    expect(readVisualSpec(input) !== null).toBe(valid);
  });

  it('trims texts, clamps quadrant points, reads unknown status as done and drops empty lists', () => {
    const quadrant = readVisualSpec({ type: 'quadrant', title: ' 图 ', axes: [{ label: 'x' }, { label: 'y' }], points: [{ label: 'p', x: 9, y: -2 }, { label: 'q', x: 3, y: 3 }] });
    expect(quadrant).toMatchObject({ title: '图', points: [{ x: 5, y: 1 }, { x: 3, y: 3 }] });
    const summary = readVisualSpec({ type: 'summary', title: 't', conclusion: 'c', status: 'weird', items: labelled(1), findings: [' ', ''] });
    expect(summary).toMatchObject({ status: 'done', findings: [] });
  });
});

describe('visual formatting', () => {
  it.each<[number, string, string]>([
    [123456789, '', '1.2亿'],
    [-25000, '元', '-2.5万元'],
    [10000, '', '1万'],
    [12.345, '%', '12.3%'],
    [7, '人', '7人'],
  ])('%d %s → %s', (value, unit, expected) => {
    expect(formatNumber(value, unit)).toBe(expected);
  });

  it('writes shares and bar lengths', () => {
    expect([shareText(1, 3), shareText(5, 0)]).toEqual(['33.3%', '0%']);
    expect([barLength(1, 1000), barLength(0, 5), barLength(5, 0), barLength(1, 3)]).toEqual(['2%', '0%', '0%', '33.3%']);
  });

  it.each<[number[], number[]]>([
    [[1, 1, 1], [34, 33, 33]],
    [[0, 0], [0, 0]],
    [[1, 2, 3, 4], [10, 20, 30, 40]],
    [[2, 1, 1, 1, 1, 1, 1], [25, 13, 13, 13, 12, 12, 12]],
  ])('pie %j → %j', (values, percents) => {
    expect(piePercents(values)).toEqual(percents);
  });

  it('labels a pie', () => {
    expect(pieLabel(['甲', '乙'], [60, 40])).toBe('饼图:甲 60%、乙 40%');
  });

  it('merges equal adjacent cells of a column', () => {
    expect(columnSpans(['a', 'b', 'b', 'b', 'c'])).toEqual([1, 3, 0, 0, 1]);
  });

  it('copies a summary with its sections, leaving empty ones out', () => {
    const spec = readVisualSpec({
      type: 'summary',
      title: '周报',
      conclusion: '按期完成',
      items: [{ label: '报告', desc: '已发' }, { label: '表格' }],
      next: ['复盘'],
    }) as Extract<VisualSpec, { type: 'summary' }>;
    expect(summaryCopyText(spec)).toBe('周报\n按期完成\n\n交付物\n- 报告：已发\n- 表格\n\n下一步\n- 复盘');
  });
});

describe('visual geometry', () => {
  it.each<[Parameters<typeof isNarrow>[0], number | null, boolean]>([
    ['bar', null, false],
    ['bar', 419, true],
    ['bar', 420, false],
    ['relation', 479, true],
    ['mindmap', 480, false],
  ])('%s at %s px is narrow: %s', (type, width, narrow) => {
    expect(isNarrow(type, width)).toBe(narrow);
  });

  it('lays a flow out across unless items get under 96 px', () => {
    expect([flowIsHorizontal(null, 9), flowIsHorizontal(384, 4), flowIsHorizontal(383, 4)]).toEqual([true, true, false]);
  });

  it('steps points at the same place 3.5 % apart and keeps them inside', () => {
    const places = quadrantPlaces([
      { label: 'a', x: 3, y: 3 },
      { label: 'b', x: 3, y: 3 },
      { label: 'c', x: 5, y: 1 },
    ]);
    expect(places).toEqual([
      { left: 50, top: 50 },
      { left: 53.5, top: 53.5 },
      { left: 90, top: 90 },
    ]);
  });

  it('says the quadrant in one sentence', () => {
    const sentence = quadrantSentence(
      [
        { label: '价格', low: '低', high: '高' },
        { label: '口碑', low: '差', high: '好' },
      ],
      [
        { label: 'A', x: 4, y: 3 },
        { label: 'B', x: 1, y: 2 },
      ],
    );
    expect(sentence).toBe('四象限分布图。横轴:价格(左低、右高);纵轴:口碑(下差、上好)。A:价格偏高、口碑居中;B:价格偏低、口碑偏低');
  });

  it('places the relation nodes on the ellipse from the top, clockwise', () => {
    expect(relationNodePlaces(5)).toEqual([
      { x: 320, y: 200 },
      { x: 320, y: 60 },
      { x: 570, y: 200 },
      { x: 320, y: 340 },
      { x: 70, y: 200 },
    ]);
  });

  it('bends repeated edges alternately, outer edges away from the centre, 4 px outside the boxes', () => {
    const labels = ['中', '上', '右', '下', '左'];
    const [first, second, third, outer] = relationEdgePaths(labels, [
      { from: '中', to: '上', label: '', both: false },
      { from: '上', to: '中', label: '', both: true },
      { from: '中', to: '上', label: '', both: false },
      { from: '上', to: '右', label: '', both: false },
    ]);
    expect(first).toMatchObject({ start: { x: 320, y: 166 }, end: { x: 320, y: 94 }, control: { x: 320, y: 130 } });
    expect(second!.control.x).toBeCloseTo(320 - 36);
    expect(third!.control.x).toBeCloseTo(320 + 36);
    expect(second!.both).toBe(true);
    // the outer edge's control point lies farther from the centre than its chord's midpoint
    const middle = { x: (320 + 570) / 2, y: (60 + 200) / 2 };
    expect(Math.hypot(outer!.control.x - 320, outer!.control.y - 200)).toBeGreaterThan(Math.hypot(middle.x - 320, middle.y - 200));
    expect(Math.hypot(outer!.control.x - middle.x, outer!.control.y - middle.y)).toBeCloseTo(48, 0);
  });
});
