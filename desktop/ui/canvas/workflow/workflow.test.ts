import { describe, expect, it } from 'vitest';
import type { CanvasConnection, CanvasNode, NodeMetadata } from '../documents/types';
import { costSummary, type CostedUnit } from './costSummary';
import { canonicalJson, configFingerprint, hashText } from './fingerprint';
import { buildUnits, orderUnits, plan, type Unit } from './plan';
import { fromUnitStates, nextRunnable, skipDependants, wholeRunStates } from './reuse';
import { aspectRatioOf, generateParams, stepModel } from './steps';

const node = (id: string, type: string, metadata: NodeMetadata = {}, x = 0, y = 0): CanvasNode => ({
  id,
  type,
  title: id,
  position: { x, y },
  width: 100,
  height: 100,
  metadata,
});
const link = (from: string, to: string): CanvasConnection => ({ id: `${from}>${to}`, fromNodeId: from, toNodeId: to });
const board = (nodes: CanvasNode[], pairs: [string, string][]) => ({ nodes, connections: pairs.map(([a, b]) => link(a, b)) });

describe('fingerprint', () => {
  it.each([
    ['', '811c9dc5-17ed628f'],
    ['a', 'e40c292c-342479c9'],
    ['中', '28619638-809fbb6d'],
  ])('%j hashes to %s', (text, hash) => {
    expect(hashText(text)).toBe(hash);
  });

  it('canonical JSON sorts keys at every level, keeps arrays and writes missing values as null', () => {
    expect(canonicalJson({ b: [2, { d: undefined, c: 1 }], a: null })).toBe('{"a":null,"b":[2,{"c":1,"d":null}]}');
  });

  it('count 1 and "1" agree; a prompt change does not', () => {
    const a = configFingerprint(node('c', 'config', { prompt: 'x', count: 1 }), []);
    expect(configFingerprint(node('c', 'config', { prompt: 'x', count: '1' }), [])).toBe(a);
    expect(configFingerprint(node('c', 'config', { prompt: 'x', count: 'junk' }), [])).toBe(a);
    expect(configFingerprint(node('c', 'config', { prompt: 'y', count: 1 }), [])).not.toBe(a);
    expect(configFingerprint(node('c', 'config', { prompt: 'x' }), [node('i', 'image', { storageKey: 'file:1', content: 'blob' })])).not.toBe(a);
  });
});

// config A → image X → config B → video Y
const chain = () =>
  board(
    [node('A', 'config'), node('X', 'image', { content: 'x.png' }), node('B', 'config', { generationMode: 'video' }), node('Y', 'video', { content: 'y.mp4' })],
    [['A', 'X'], ['X', 'B'], ['B', 'Y']],
  );

describe('plan', () => {
  it('a chain depends through the media node carrying the result', () => {
    const p = plan(chain());
    expect(p.units.map((u) => [u.id, u.deps])).toEqual([
      ['config:A', []],
      ['config:B', ['config:A']],
    ]);
    expect(p.order).toEqual(['config:A', 'config:B']);
    expect(p.cycle).toEqual([]);
  });

  it('A → X → B → Y → A is a cycle of 2 units', () => {
    const b = chain();
    b.connections.push(link('Y', 'A'));
    expect(plan(b).cycle).toEqual(['config:A', 'config:B']);
  });

  it('producers follow media chains backwards and stop on loops', () => {
    const b = board(
      [node('C', 'config'), node('P', 'image', { content: 'p' }), node('Q', 'image', { content: 'q' }), node('L1', 'image', { content: 'l' }), node('L2', 'image', { content: 'l' }), node('D', 'config')],
      [['C', 'P'], ['P', 'Q'], ['Q', 'D'], ['L1', 'L2'], ['L2', 'L1'], ['L2', 'D']],
    );
    expect(plan(b).units.find((u) => u.id === 'config:D')!.deps).toEqual(['config:C']);
  });

  it('tail-frame units come first and depend on their source video\'s producer', () => {
    const b = board(
      [node('C', 'config', { generationMode: 'video' }), node('V', 'video', { content: 'v' }), node('T', 'image', { tailframeSourceNodeId: 'V' }), node('W', 'video', { videoFunction: 'tailframe' })],
      [['C', 'V']],
    );
    expect(buildUnits(b).map((u) => [u.id, u.deps])).toEqual([
      ['tailframe:T', ['config:C']],
      ['tailframe:W', []],
      ['config:C', []],
    ]);
  });

  it('groups stand for their members by y then x, each dependency once', () => {
    const b = board(
      [
        node('C1', 'config'),
        node('C2', 'config'),
        node('G', 'group'),
        node('M2', 'image', { content: 'm', groupId: 'G' }, 0, 50),
        node('M1', 'image', { content: 'm', groupId: 'G' }, 0, 10),
        node('M3', 'image', { content: 'm', groupId: 'G' }, 5, 50),
        node('D', 'config'),
      ],
      [['C2', 'M1'], ['C1', 'M2'], ['C1', 'M3'], ['G', 'D']],
    );
    expect(plan(b).units.find((u) => u.id === 'config:D')!.deps).toEqual(['config:C2', 'config:C1']);
  });

  it('an empty media node with inputs, or one carrying a generation, is an exec unit; merge nodes are merge units', () => {
    const b = board(
      [node('src', 'image', { content: 'a' }), node('E', 'video'), node('G', 'image', { generation: { prompt: 'p' } }), node('M', 'merge'), node('V', 'video', { videoFunction: 'merge' })],
      [['src', 'E']],
    );
    expect(buildUnits(b).map((u) => u.id)).toEqual(['exec:E', 'exec:G', 'merge:M', 'merge:V']);
  });

  it.each([
    [[{ id: 'exec:a', deps: [] }, { id: 'config:z', deps: [] }], ['config:z', 'exec:a']],
    [[{ id: 'config:b', deps: [] }, { id: 'config:a', deps: ['config:b'] }, { id: 'config:c', deps: [] }], ['config:b', 'config:a', 'config:c']],
    [[{ id: 'config:x', deps: ['config:x'] }, { id: 'config:y', deps: ['gone'] }], ['config:y']],
  ])('Kahn order with id-text ties %#', (units, order) => {
    expect(orderUnits(units.map((u) => ({ ...u, kind: 'config', nodeId: u.id }) as Unit)).order).toEqual(order);
  });
});

describe('reuse', () => {
  const fp = (unit: Unit) => `fp-${unit.nodeId}`;

  it('reuses config units with the stored fingerprint and a live downstream node; dependants of a rerun unit run', () => {
    const b = chain();
    b.nodes[0].metadata.inputFingerprint = 'fp-A';
    b.nodes[2].metadata.inputFingerprint = 'fp-B';
    const p = plan(b);
    expect([...wholeRunStates(p, b, fp)]).toEqual([['config:A', 'skipped'], ['config:B', 'skipped']]);
    b.nodes[0].metadata.inputFingerprint = 'old';
    expect([...wholeRunStates(p, b, fp)]).toEqual([['config:A', 'queued'], ['config:B', 'queued']]);
    b.nodes[0].metadata.inputFingerprint = 'fp-A';
    b.nodes[3].metadata.status = 'error';
    expect([...wholeRunStates(p, b, fp)]).toEqual([['config:A', 'skipped'], ['config:B', 'queued']]);
  });

  it.each([
    ['exec with content', node('E', 'image', { generation: {}, content: 'c', inputFingerprint: 'fp-E' }), 'skipped'],
    ['exec changed', node('E', 'image', { generation: {}, content: 'c', inputFingerprint: 'x' }), 'queued'],
    ['tail frame with content', node('E', 'image', { tailframeSourceNodeId: 'none', content: 'c' }), 'skipped'],
    ['tail frame empty', node('E', 'image', { tailframeSourceNodeId: 'none' }), 'queued'],
    ['merge without output', node('E', 'merge'), 'queued'],
  ])('%s → %s', (_, unitNode, state) => {
    const b = board([unitNode], []);
    expect(wholeRunStates(plan(b), b, fp).get(plan(b).order[0])).toBe(state);
  });

  it('a run from a unit covers it and its dependants; a failure skips queued dependants; the next runnable waits on deps', () => {
    const b = chain();
    const p = plan(b);
    expect([...fromUnitStates(p, 'config:B')]).toEqual([['config:A', 'skipped'], ['config:B', 'queued']]);
    const states = fromUnitStates(p, 'config:A');
    expect(nextRunnable(p, states)!.id).toBe('config:A');
    expect(nextRunnable(p, new Map([...states, ['config:A', 'running']]))).toBeNull();
    expect([...skipDependants(p, states, 'config:A')]).toEqual([['config:A', 'error'], ['config:B', 'skipped']]);
  });
});

describe('cost summary', () => {
  const unit = (over: Partial<CostedUnit>): CostedUnit => ({ kind: 'config', skipped: false, mode: 'image', model: '', ...over });
  it('counts reuse, local work and billable units per model; zero lines are left out', () => {
    expect(
      costSummary([
        unit({ skipped: true }),
        unit({ kind: 'merge' }),
        unit({ kind: 'tailframe' }),
        unit({ kind: 'tailframe' }),
        unit({ mode: 'video', model: 'v1', seconds: '5' }),
        unit({ mode: 'video', model: 'v1' }),
        unit({ model: 'img', count: '3' }),
        unit({ mode: 'text' }),
      ]),
    ).toEqual([
      '内容未变直接复用 1 个,不重新生成',
      '视频合并 1 次(本机,不计费)',
      '尾帧抽取 2 次(本机,不计费)',
      '视频镜头 2 个 · 共 11 秒',
      '图片 3 张',
      '文本 1 段',
      'v1:2 次 · 视频 11 秒',
      'img:1 次 · 图 3 张',
      '(默认模型):1 次',
    ]);
    expect(costSummary([])).toEqual([]);
  });
});

describe('steps', () => {
  it.each([
    ['16:9', '16:9'],
    ['1920x1080', '16:9'],
    ['1024x1024', '1:1'],
    ['2560x1080', '21:9'],
    ['1000x800', '4:3'],
    ['auto', undefined],
    [undefined, undefined],
  ])('ratio of %j is %s', (size, ratio) => {
    expect(aspectRatioOf(size)).toBe(ratio);
  });

  it('model after the last "::" and video params', () => {
    expect(stepModel('ch::vendor::m-1')).toBe('m-1');
    expect(stepModel('plain')).toBe('plain');
    expect(JSON.parse(generateParams({ mode: 'video', scene: 'auto', size: '1280x720' }))).toEqual({ seconds: '6', aspect_ratio: '16:9' });
    expect(JSON.parse(generateParams({ mode: 'video', seconds: 10, scene: 'i2v' }))).toEqual({ seconds: '10', mode: 'i2v' });
    expect(generateParams({ mode: 'image', size: '1:1' })).toBe('{}');
  });
});
