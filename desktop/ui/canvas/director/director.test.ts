import { describe, expect, it } from 'vitest';
import { makeNode } from '../documents/nodeTypes';
import type { CanvasConnection, CanvasNode } from '../documents/types';
import { deriveDirector } from './derivations';
import { parseScript, EXAMPLE_SCRIPT } from './scriptImport';
import { assembleShotPrompt, NO_TEXT_LINE } from './shotPrompt';
import { hasVideo, shotCast, shotLengthMs, stripLinks, stripShotIds } from './shotNodes';
import { agentStoryboard, importedStoryboard } from './storyboardLayout';
import { droppedIndex, reorderedPositions, stripScale } from './strip';

const node = (type: string, id: string, x = 0, metadata = {}, y = 0): CanvasNode => makeNode(type, id, { x, y }, metadata);
const conn = (fromNodeId: string, toNodeId: string): CanvasConnection => ({ id: `${fromNodeId}>${toNodeId}`, fromNodeId, toNodeId });
const centre = (n: CanvasNode) => ({ x: n.position.x + n.width / 2, y: n.position.y + n.height / 2 });

describe('derivations', () => {
  const nodes = [
    node('shot', 'b', 500),
    node('shot', 'a', 100, {}, 50),
    node('shot', 'c', 100, {}, 10),
    node('character', 'lin', 0, { characterName: ' 林夏 ' }),
    node('character', 'lin2', 0, { characterName: '林夏' }),
    node('scene', 'room', 0, { sceneName: '' }),
    node('scene', 'street', 0, { sceneName: '街口' }),
    node('prop', 'photo', 0, { propName: '照片' }),
    node('image', 'pic1', 0, { content: 'blob:1', storageKey: 'k1', mimeType: 'image/png' }),
    node('image', 'pic2', 0, { content: 'blob:2', storageKey: 'k2' }),
    node('image', 'empty', 0, { content: '' }),
  ];
  const connections = [conn('b', 'lin'), conn('lin2', 'b'), conn('room', 'b'), conn('street', 'b'), conn('photo', 'b'), conn('empty', 'lin'), conn('pic1', 'lin'), conn('pic2', 'lin')];
  const derived = deriveDirector({ nodes, connections });
  const byId = (id: string) => derived.nodes.find((n) => n.id === id)!.metadata;

  it('numbers shots by x then y', () => {
    expect(['c', 'a', 'b'].map((id) => byId(id).shotNumber)).toEqual([1, 2, 3]);
  });

  it('reverses shot → character connections', () => {
    expect(derived.connections[0]).toMatchObject({ fromNodeId: 'lin', toNodeId: 'b' });
  });

  it('fills names once, in connection order, and the first named scene', () => {
    expect(byId('b')).toMatchObject({ shotCharacters: ['林夏'], shotSceneName: '街口', shotProps: ['照片'] });
    expect(byId('a').shotCharacters).toBeUndefined();
  });

  it('gives cast nodes the first connected picture and all keys', () => {
    expect(byId('lin')).toMatchObject({ content: 'blob:1', storageKey: 'k1', mimeType: 'image/png', refImageKeys: ['k1', 'k2'] });
  });

  it('returns the same state when run again', () => {
    expect(deriveDirector(derived)).toBe(derived);
  });
});

describe('shot prompt', () => {
  it('assembles type, scene, cast, dialogue, extra and the closing line', () => {
    const shot = node('shot', 's', 0, { shotType: '近景', shotScene: '', shotDialogue: '林夏回头' });
    const cast = {
      scenes: [node('scene', 'x', 0, { sceneName: '老宅', sceneDesc: '' })],
      characters: [node('character', 'c1', 0, { characterName: '林夏', characterAge: 25, characterDesc: '短发' }), node('character', 'c2')],
      props: [node('prop', 'p', 0, { propName: '', propDesc: '旧照片' })],
    };
    expect(assembleShotPrompt(shot, cast, ' 慢镜头 ').split('\n')).toEqual([
      '近景·内景镜头',
      '场景「老宅」:见参考图',
      '角色「林夏」:25,短发',
      '角色「未命名」:见参考图',
      '道具「未命名」:旧照片',
      '画面/台词:林夏回头',
      '慢镜头',
      NO_TEXT_LINE,
    ]);
  });

  it('finds the cast through connections', () => {
    const nodes = [node('shot', 's'), node('character', 'c'), node('image', 'i')];
    expect(shotCast('s', nodes, [conn('c', 's'), conn('i', 's')]).characters.map((n) => n.id)).toEqual(['c']);
  });
});

describe('shot media', () => {
  it.each([
    [{ mimeType: 'video/mp4' }, true],
    [{ content: 'https://x/a.MOV?sig=1' }, true],
    [{ content: 'file:abc.webm' }, true],
    [{ content: 'https://x/a.mp4.png' }, false],
    [{ content: '一段描述' }, false],
  ])('%j has video: %s', (metadata, expected) => expect(hasVideo(metadata)).toBe(expected));

  it.each([
    [{ durationMs: 4200, shotDuration: 8 }, 3000, 3000],
    [{ durationMs: 4200, shotDuration: 8 }, undefined, 4200],
    [{ shotDuration: 8 }, undefined, 8000],
    [{}, undefined, 5000],
  ])('%j (real %s) lasts %i ms', (metadata, real, ms) => expect(shotLengthMs(metadata, real)).toBe(ms));
});

describe('storyboard layout', () => {
  it('imports the example with cast rows, shot row and connections', () => {
    const existing = [node('shot', 'old', 1000)];
    const { nodes, connections } = importedStoryboard(parseScript(EXAMPLE_SCRIPT), existing, 7);
    const of = (type: string) => nodes.filter((n) => n.type === type);
    expect(of('character').map((n) => [n.title, centre(n)])).toEqual([['林夏', { x: 0, y: -80 }], ['沈舟', { x: 280, y: -80 }]]);
    expect(of('scene').map(centre)).toEqual([{ x: 0, y: 140 }, { x: 280, y: 140 }]);
    expect(of('shot').map(centre)).toEqual([1420, 1740, 2060].map((x) => ({ x, y: 470 })));
    expect(connections.filter((c) => c.fromNodeId === 'char-7-1')).toHaveLength(3);
    expect(of('shot')[0].metadata).toMatchObject({ shotNumber: 1, shotType: '远景', shotScene: '外景', content: expect.stringContaining('雨夜') });
  });

  it('lays out agent shots, reusing named cast and counting new ones', () => {
    const existing = [node('character', 'lin', 0, { characterName: '林夏' })];
    const result = agentStoryboard(
      [
        { description: '开门', dialogue: '你好', seconds: 2.2, characters: ['林夏', ' 沈舟 '], sceneName: '客厅', shotType: '近景' },
        { description: '关门', subtitle: '再见', seconds: 6.6, characters: ['沈舟'] },
      ],
      { aspect: '9:16', videoModel: 'm', resolution: '720p' },
      existing,
      9,
    );
    expect(result.summary).toEqual({
      shots: 2,
      characters: [{ name: '林夏', nodeId: 'lin' }, { name: '沈舟', nodeId: 'character-9-1' }],
      scenes: [{ name: '客厅', nodeId: 'scene-9-1' }],
    });
    const [shot1, shot2] = result.nodes.filter((n) => n.type === 'shot');
    expect(centre(result.nodes[0])).toEqual({ x: 0, y: -80 });
    expect(shot1.metadata).toMatchObject({ shotNumber: 1, shotDialogue: '开门 角色对镜头说:「你好」', shotSubtitle: '你好', shotDuration: 4, size: '9:16', model: 'm', vquality: '720p', shotType: '近景' });
    expect(shot2.metadata).toMatchObject({ shotDialogue: '关门', shotSubtitle: '再见', shotDuration: 7 });
    expect(centre(shot2)).toEqual({ x: 320, y: 470 });
    expect(result.connections.map((c) => [c.fromNodeId, c.toNodeId])).toEqual([
      ['lin', 'shot-9-1'],
      ['character-9-1', 'shot-9-1'],
      ['scene-9-1', 'shot-9-1'],
      ['character-9-1', 'shot-9-2'],
    ]);
  });
});

describe('shot strip', () => {
  it.each([
    [0.2, 0.55],
    [1, 1],
    [3, 1.15],
  ])('canvas scale %s shows the strip at %s', (k, s) => expect(stripScale(k)).toBe(s));

  it.each([
    [0, 215, 1, 5, 1],
    [0, 100, 1, 5, 0],
    [2, -1000, 1, 5, 0],
    [1, 5000, 0.55, 5, 4],
  ])('card %i dragged %i px at %s lands on %i', (from, dx, scale, count, to) => {
    expect(droppedIndex(from, dx, scale, count)).toBe(to);
  });

  it.each([
    [false, [], []],
    [true, ['s1', 's2'], [
      { id: 'c>s1', nodeId: 'c', shotId: 's1', nodeIsSource: true },
      { id: 's2>p', nodeId: 'p', shotId: 's2', nodeIsSource: false },
    ]],
  ])('director mode %s keeps shots %j off the board and links them to their cards as %j', (directorMode, onStrip, links) => {
    const nodes = [node('shot', 's1'), node('shot', 's2'), node('character', 'c'), node('prop', 'p'), node('text', 't')];
    const ids = stripShotIds({ directorMode, nodes });
    expect([...ids]).toEqual(onStrip);
    // shot to shot and board to board connections are not strip links
    expect(stripLinks([conn('c', 's1'), conn('s2', 'p'), conn('s1', 's2'), conn('t', 'c')], ids)).toEqual(links);
  });

  it('re-lays shots at index × 320 keeping y', () => {
    const shots = [node('shot', 'a', 0, {}, 470), node('shot', 'b', 320, {}, 500), node('shot', 'c', 640)];
    expect([...reorderedPositions(shots, 0, 2)]).toEqual([
      ['b', { x: 0, y: 500 }],
      ['c', { x: 320, y: 0 }],
      ['a', { x: 640, y: 470 }],
    ]);
  });
});
