import { describe, expect, it } from 'vitest';
import type { CanvasNode } from '../documents/types';
import { cueAt, shotLengthMs, srtText, srtTime, subtitleChunks, subtitleCues } from './cues';
import { deriveDirector, hasVideo } from './derivations';
import { agentShotDuration, agentShotTexts, droppedIndex, firstShotX, reorderShots, stripScale } from './layout';
import { headingNumber, importedText, interiorOf, parseScript, splitNames } from './scriptImport';
import { NO_TEXT_LINE, shotPrompt } from './shotPrompt';
import { answeredSubtitle } from './subtitleExtract';

const node = (id: string, type: string, x = 0, y = 0, metadata: CanvasNode['metadata'] = {}): CanvasNode => ({ id, type, title: id, position: { x, y }, width: 200, height: 220, metadata });

describe('subtitle cues', () => {
  it('splits after sentence ends and times by characters', () => {
    expect(subtitleCues('你好。我们走吧！', 5000)).toEqual([
      { text: '你好。', startMs: 0, endMs: 1875 },
      { text: '我们走吧！', startMs: 1875, endMs: 5000 },
    ]);
  });

  it.each([
    ['x'.repeat(45), [20, 20, 5]],
    ['一二三四五六七八九十，一二三四五六七八九十一二', [11, 12]],
    ['  \n\n 甲。\n 乙 ', [2, 1]],
    ['', []],
  ])('chunks %j into lengths %j', (text, lengths) => expect(subtitleChunks(text).map((chunk) => chunk.length)).toEqual(lengths));

  it('finds the cue at a moment', () => {
    const cues = subtitleCues('你好。我们走吧！', 5000);
    expect(cueAt(cues, 1874)?.text).toBe('你好。');
    expect(cueAt(cues, 1875)?.text).toBe('我们走吧！');
    expect(cueAt(cues, 5000)).toBeUndefined();
  });
});

describe('SRT', () => {
  it('numbers cues across shots, shifted by earlier shots, a blank line between', () => {
    const text = srtText([
      { subtitle: '你好。我们走吧！', durationMs: 5000 },
      { subtitle: '', durationMs: 3000 },
      { subtitle: '到了', durationMs: 4000 },
    ]);
    expect(text).toBe('1\n00:00:00,000 --> 00:00:01,875\n你好。\n\n2\n00:00:01,875 --> 00:00:05,000\n我们走吧！\n\n3\n00:00:08,000 --> 00:00:12,000\n到了\n');
    expect(srtText([{ subtitle: ' ', durationMs: 1 }])).toBe('');
    expect(srtTime(3_723_004)).toBe('01:02:03,004');
  });

  it.each([
    [6200, '', 6200],
    [undefined, '7', 7000],
    [0, '', 5000],
    [undefined, 'x', 5000],
  ])('shot length of %j ms and %j s is %d', (ms, seconds, expected) => expect(shotLengthMs(ms, seconds)).toBe(expected));
});

describe('subtitle extraction answers', () => {
  it.each([
    ['无', null],
    ['「无」。', null],
    ['None', null],
    ['n/a', null],
    ['没有台词', null],
    ['  ', null],
    ['我们走吧', '我们走吧'],
    ['无论如何都要去', '无论如何都要去'],
  ])('%j reads as %j', (answer, subtitle) => expect(answeredSubtitle(answer)).toBe(subtitle));
});

const EXAMPLE = `# 第一集 · 重逢

## 镜头 1
- 景别: 远景
- 内外景: 外景
- 场景: 雨夜街头
- 角色: 林夏
- 画面: 霓虹下的街道

## 镜头 2
- 镜别：近景
- 内外景: int.
- 场景: 咖啡馆
- 人物：林夏，沈舟
- 对白: 好久不见。

## 镜头 3
- 景别: 特写
- 场景: 咖啡馆
- 角色: 沈舟、林夏
- 台词: 我们走吧。
- 字幕: 我们走吧。
`;

describe('script import', () => {
  it.each([
    ['## 镜头 03', 3],
    ['## 第2个镜头', 2],
    ['### 7)', 7],
    ['**镜头 5**', 5],
    ['Shot #4', 4],
    ['## 分镜12', 12],
    ['- 景别: 远景', null],
    ['7)', null],
    ['普通的一行', null],
  ])('heading %j gives %j', (line, number) => expect(headingNumber(line)).toBe(number));

  it('numbers a heading without a number by its position', () => {
    expect(parseScript('## 镜头 3\n## Shot\n').shots.map((shot) => shot.number)).toEqual([3, 2]);
  });

  it('reads the example: three shots, characters merged by name, scenes once', () => {
    const script = parseScript(EXAMPLE.replace(/\n/g, '\r\n'));
    expect(script.shots).toHaveLength(3);
    expect(script.characters).toEqual(['林夏', '沈舟']);
    expect(script.scenes).toEqual(['雨夜街头', '咖啡馆']);
    expect(script.shots[1]).toMatchObject({ number: 2, shotType: '近景', shotScene: '内景', characters: ['林夏', '沈舟'], dialogue: '好久不见。' });
    expect(script.shots[0]).toMatchObject({ shotScene: '外景', description: '霓虹下的街道' });
    expect(script.shots[2].subtitle).toBe('我们走吧。');
    expect(script.connections.filter((link) => link.from === 'char-1').map((link) => link.to)).toEqual(['shot-1', 'shot-2', 'shot-3']);
    expect(importedText(script)).toBe('已导入 3 个镜头、2 个角色、2 个场景');
  });

  it.each([
    ['int.', '内景'],
    ['EXT', '外景'],
    ['室内', '内景'],
    ['黄昏', '黄昏'],
  ])('interior word %j is %j', (value, expected) => expect(interiorOf(value)).toBe(expected));

  it('splits names on every separator, each once', () => {
    expect(splitNames('林夏、沈舟；林夏 / 老周|阿明，小美')).toEqual(['林夏', '沈舟', '老周', '阿明', '小美']);
  });

  it('ignores lines before the first shot, unknown fields and empty values', () => {
    const script = parseScript('- 角色: 前言\n## 镜头 1\n- 心情: 好\n- 台词:\n- Dialogue : hi');
    expect(script.characters).toEqual([]);
    expect(script.shots[0]).toEqual({ key: 'shot-1', number: 1, characters: [], dialogue: 'hi' });
  });
});

describe('derivations', () => {
  it('numbers shots by x, reverses shot → character links, names the shot and is idempotent', () => {
    const nodes = [
      node('s2', 'shot', 640, 470),
      node('s1', 'shot', 0, 470),
      node('c', 'character', 0, -80, { characterName: ' 林夏 ' }),
      node('sc', 'scene', 0, 140, { sceneName: '咖啡馆' }),
      node('img', 'image', 0, -300, { content: 'data:a', storageKey: 'image:a', mimeType: 'image/png' }),
    ];
    const connections = [
      { id: 'a', fromNodeId: 's1', toNodeId: 'c' },
      { id: 'b', fromNodeId: 'sc', toNodeId: 's1' },
      { id: 'c', fromNodeId: 'img', toNodeId: 'c' },
    ];
    const once = deriveDirector(nodes, connections);
    expect(once.connections[0]).toEqual({ id: 'a', fromNodeId: 'c', toNodeId: 's1' });
    const byId = Object.fromEntries(once.nodes.map((n) => [n.id, n.metadata]));
    expect(byId.s1).toMatchObject({ shotNumber: 1, shotCharacters: ['林夏'], shotSceneName: '咖啡馆' });
    expect(byId.s2.shotNumber).toBe(2);
    expect(byId.c).toMatchObject({ content: 'data:a', storageKey: 'image:a', refImageKeys: ['image:a'] });
    const twice = deriveDirector(once.nodes, once.connections);
    expect(twice.nodes).toBe(once.nodes);
    expect(twice.connections).toBe(once.connections);
  });

  it.each([
    [{ mimeType: 'video/mp4' }, true],
    [{ content: 'https://x/a.MOV?sig=1' }, true],
    [{ content: '/api/files/1/raw' }, false],
    [{ content: 'a.mp4.png' }, false],
  ])('%j has video: %s', (metadata, expected) => expect(hasVideo(metadata)).toBe(expected));
});

describe('shot prompt', () => {
  it('assembles type, scene, characters, props, dialogue, extra and the closing line', () => {
    const shot = node('s', 'shot', 0, 0, { shotType: '近景', shotDialogue: '她笑了' });
    const prompt = shotPrompt(shot, {
      scenes: [node('sc', 'scene', 0, 0, { sceneName: '咖啡馆' })],
      characters: [node('c', 'character', 0, 0, { characterName: '林夏', characterAge: '25', characterDesc: '短发' }), node('d', 'character')],
      props: [node('p', 'prop', 0, 0, { propDesc: '旧照片' })],
    }, '慢镜头');
    expect(prompt).toBe(['近景·内景镜头', '场景「咖啡馆」:见参考图', '角色「林夏」:25,短发', '角色「未命名」:见参考图', '道具「未命名」:旧照片', '画面/台词:她笑了', '慢镜头', NO_TEXT_LINE].join('\n'));
  });
});

describe('strip and agent layout', () => {
  it('drops a dragged card at the nearest index and lays shots out at index × 320', () => {
    expect(droppedIndex(0, 330, 216, 4)).toBe(2);
    expect(droppedIndex(1, -900, 216, 4)).toBe(0);
    expect(droppedIndex(2, 5000, 216, 4)).toBe(3);
    const shots = [node('a', 'shot', 0, 470), node('b', 'shot', 320, 480), node('c', 'shot', 640, 470)];
    expect(reorderShots(shots, 'a', 2).map((s) => [s.id, s.position.x, s.position.y])).toEqual([['b', 0, 480], ['c', 320, 470], ['a', 640, 470]]);
  });

  it('places agent shots and writes their texts', () => {
    expect(firstShotX([]).valueOf()).toBe(0);
    expect(firstShotX([100, 740])).toBe(1060);
    expect([agentShotDuration(2.4), agentShotDuration(6.5), agentShotDuration(0), agentShotDuration('x')]).toEqual([4, 7, undefined, undefined]);
    expect(agentShotTexts('雨夜', '走吧', '')).toEqual({ shotDialogue: '雨夜 角色对镜头说:「走吧」', shotSubtitle: '走吧' });
    expect(agentShotTexts('雨夜', '', '字幕')).toEqual({ shotDialogue: '雨夜', shotSubtitle: '字幕' });
    expect([stripScale(0.2), stripScale(1), stripScale(3)]).toEqual([0.55, 1, 1.15]);
  });
});
