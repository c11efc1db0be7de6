import { describe, expect, it } from 'vitest';
import { defaultConfig } from '../../ai/defaults';
import { makeNode } from '../../documents/nodeTypes';
import type { CanvasConnection, CanvasNode } from '../../documents/types';
import { inputLabels, inputsOf, mentionInputs } from './inputs';
import { batchChildPosition, placeholderSlot, textOutputPosition } from './layout';
import { OPTIMISER_INSTRUCTION } from './optimiser';
import { configWithParams, effectiveParams, normaliseCount, normaliseSeed } from './params';
import { placeholderPlan } from './placeholders';
import { profilePictures } from './profilePictures';
import { assemblePrompt, mentionToken, textEditPrompt } from './promptAssembly';

const node = (id: string, type: string, x = 0, y = 0, metadata: Record<string, unknown> = {}): CanvasNode => makeNode(type, id, { x, y }, metadata);
const link = (from: string, to: string): CanvasConnection => ({ id: `${from}-${to}`, fromNodeId: from, toNodeId: to });
const ids = (list: CanvasNode[]) => list.map((n) => n.id);

describe('inputs and labels', () => {
  const img1 = node('img1', 'image', 0, 100, { content: 'data:a' });
  const img2 = node('img2', 'image', 50, 0, { content: 'data:b' });
  const empty = node('empty', 'image');
  const text = node('txt', 'text', 0, 0, { content: 'hello' });
  const group = node('g', 'group');
  const m1 = node('m1', 'image', 10, 300, { content: 'data:m1', groupId: 'g' });
  const m2 = node('m2', 'text', 99, 200, { content: 'm2', groupId: 'g' });
  const config = node('cfg', 'config');
  const target = node('t', 'image');

  it('takes incoming resources once, expands groups by y then x, and skips empty nodes', () => {
    const board = { nodes: [img1, img2, empty, text, group, m1, m2, target], connections: [link('img1', 't'), link('empty', 't'), link('img1', 't'), link('g', 't'), link('txt', 't')] };
    expect(ids(inputsOf(board, 't'))).toEqual(['img1', 'm2', 'm1', 'txt']);
    expect([...inputLabels(inputsOf(board, 't')).values()]).toEqual(['图片1', '文本1', '图片2', '文本2']);
  });

  it('prefers an outgoing config node, of the node or of its group, without the node itself', () => {
    const board = { nodes: [img1, img2, config, m1, group], connections: [link('img1', 'cfg'), link('img2', 'cfg'), link('m1', 'cfg'), link('g', 'img2')] };
    expect(ids(inputsOf(board, 'img1'))).toEqual(['img2', 'm1']);
    const viaGroup = { nodes: [img1, group, m1, config], connections: [link('g', 'cfg'), link('img1', 'cfg')] };
    expect(ids(inputsOf(viaGroup, 'm1'))).toEqual(['img1']);
  });

  it('mentions fall back to the group, then to the node itself', () => {
    expect(ids(mentionInputs({ nodes: [group, m1, m2], connections: [] }, 'm1'))).toEqual(['m2']);
    expect(ids(mentionInputs({ nodes: [img1], connections: [] }, 'img1'))).toEqual(['img1']);
    expect(ids(mentionInputs({ nodes: [empty], connections: [] }, 'empty'))).toEqual([]);
  });
});

describe('prompt assembly', () => {
  const a = node('a', 'image', 0, 0, { content: 'data:a' });
  const b = node('b', 'image', 0, 0, { content: 'data:b' });
  const t = node('t', 'text', 0, 0, { content: '原文' });
  const v = node('v', 'video', 0, 0, { content: 'blob:v' });
  const plain = node('n', 'image');
  const mentioning = node('c', 'config', 0, 0, { composerContent: 'x' });

  it('without mention mode appends input texts and takes every reference', () => {
    const result = assemblePrompt(plain, '一只猫', [a, t, b]);
    expect(result.prompt).toBe('一只猫\n\n原文');
    expect(ids(result.images)).toEqual(['a', 'b']);
  });

  it.each([
    ['labels by first mention and drops unknown tokens', `把${mentionToken('b')}放进${mentionToken('a')}${mentionToken('gone')}，再看${mentionToken('b')}`, '把图片1放进图片2，再看图片1', ['b', 'a']],
    ['text mentions become bracketed blocks', `参考 ${mentionToken('t')} 和 ${mentionToken('a')} `, '参考 【文本1】 和 图片1\n\n【文本1】\n原文', ['a']],
    ['no image mentioned keeps every image', `只看${mentionToken('t')}`, '只看【文本1】\n\n【文本1】\n原文', ['a', 'b']],
    ['no token at all is unchanged', '  原样  ', '  原样  ', ['a', 'b']],
  ])('%s', (_, prompt, expected, images) => {
    const result = assemblePrompt(mentioning, prompt, [a, b, t, v]);
    expect(result.prompt).toBe(expected);
    expect(ids(result.images)).toEqual(images);
    expect(ids(result.videos)).toEqual(['v']);
  });

  it('a generation node is in mention mode only when its prompt holds a token', () => {
    const generating = node('g', 'image', 0, 0, { generation: { prompt: '' } });
    expect(assemblePrompt(generating, `画 ${mentionToken('a')}`, [a, t]).prompt).toBe('画 图片1');
    expect(assemblePrompt(generating, '画', [a, t]).prompt).toBe('画\n\n原文');
  });
});

describe('parameters', () => {
  it.each([
    ['1', 1],
    [1, 1],
    ['-3.9', 3],
    ['40', 15],
    ['0', 1],
    ['abc', 1],
    [undefined, 1],
  ])('count %s is %d', (value, expected) => expect(normaliseCount(value)).toBe(expected));

  it.each([
    ['', undefined],
    [undefined, undefined],
    ['12.7', 12],
    ['-5', 0],
    ['99999999999', 2147483647],
    ['x', undefined],
  ])('seed %s is %s', (value, expected) => expect(normaliseSeed(value)).toBe(expected));

  it('node values beat global ones, which beat the mode defaults; count and seed are numbers', () => {
    const config = { ...defaultConfig(), quality: '', size: '16:9', canvasImageCountV2: '3', seed: '' };
    const own = node('c', 'config', 0, 0, { quality: 'high', generation: { paramsOverride: { seed: '42' } } });
    const params = effectiveParams('image', own, config);
    expect(params).toMatchObject({ quality: 'high', size: '16:9', count: 3, seed: 42 });
    expect(effectiveParams('image', node('d', 'config'), { ...config, quality: '' }).quality).toBe('auto');
    expect(effectiveParams('image', node('e', 'config', 0, 0, { count: '1' }), config).count).toBe(1);
  });

  it('a request reads the effective values in the configuration fields that back them', () => {
    const config = { ...defaultConfig(), videoModel: 'global-video', videoSeconds: '6', vquality: '720', audioVoice: 'alloy' };
    const own = node('c', 'config', 0, 0, { generationMode: 'video', seconds: '10', vquality: '1080', generateAudio: 'false' });
    const request = configWithParams(config, 'video', { ...effectiveParams('video', own, config), model: 'own-video' });
    expect(request).toMatchObject({ videoModel: 'own-video', videoSeconds: '10', vquality: '1080', videoGenerateAudio: 'false', count: '1' });
    expect(config.videoSeconds).toBe('6');
    const speech = configWithParams(config, 'audio', effectiveParams('audio', node('a', 'audio', 0, 0, { audioVoice: 'nova' }), config));
    expect(speech.audioVoice).toBe('nova');
  });
});

describe('text edit prompt', () => {
  it('puts the text under "原文：" and the request under "修改要求："', () => {
    expect(textEditPrompt('旧文案', '更短一些')).toBe('请根据要求修改以下文本。\n\n原文：\n旧文案\n\n修改要求：\n更短一些');
  });
});

describe('layout', () => {
  const root = { ...node('r', 'image', 100, 50), width: 340, height: 240 };
  it.each([
    [0, { x: 560, y: 50 }],
    [1, { x: 936, y: 50 }],
    [2, { x: 560, y: 326 }],
  ])('batch child %d at %o', (i, expected) => expect(batchChildPosition(root, i, { width: 340, height: 240 })).toEqual(expected));

  it('text outputs centre on the source', () => {
    expect([0, 1, 2].map((i) => textOutputPosition(root, i, 3).y)).toEqual([-226, 50, 326]);
    expect(textOutputPosition(root, 0, 1)).toEqual({ x: 536, y: 50 });
  });

  it('placeholders stack 24 apart centred on the config node', () => {
    const config = node('c', 'config', 0, 0);
    expect([0, 1, 2].map((i) => placeholderSlot(config, 'image', i, 3))).toEqual([
      { x: 436, y: -264 },
      { x: 436, y: 0 },
      { x: 436, y: 264 },
    ]);
  });
});

describe('output placeholders', () => {
  const plan = (config: CanvasNode, nodes: CanvasNode[], connections: CanvasConnection[]) => placeholderPlan(config, [config, ...nodes], connections, (i) => `p${i}`);

  it('count 3 adds three "待生成图片" connected from the config node', () => {
    const result = plan(node('c', 'config', 0, 0, { count: '3' }), [], []);
    expect(result.add.map((n) => [n.id, n.type, n.title, n.metadata.autoPlaceholder])).toEqual([
      ['p0', 'image', '待生成图片', true],
      ['p1', 'image', '待生成图片', true],
      ['p2', 'image', '待生成图片', true],
    ]);
    expect(result.connections.map((c) => c.fromNodeId)).toEqual(['c', 'c', 'c']);
  });

  it('switching to video removes the image placeholders and adds one "待生成视频"', () => {
    const config = node('c', 'config', 0, 0, { count: '3', generationMode: 'video' });
    const old = ['a', 'b', 'x'].map((id) => node(id, 'image', 0, 0, { autoPlaceholder: true }));
    const result = plan(config, old, old.map((n) => link('c', n.id)));
    expect(result.remove).toEqual(['a', 'b', 'x']);
    expect(result.add.map((n) => n.title)).toEqual(['待生成视频']);
  });

  it('a lower count trims automatic placeholders from the end, keeping filled and manual ones', () => {
    const config = node('c', 'config', 0, 0, { count: '1' });
    const outs = [node('manual', 'image'), node('auto1', 'image', 0, 0, { autoPlaceholder: true }), node('done', 'image', 0, 0, { autoPlaceholder: true, content: 'data:x' })];
    const result = plan(config, outs, outs.map((n) => link('c', n.id)));
    expect(result.remove).toEqual(['auto1']);
    expect(result.add).toEqual([]);
  });
});

it('the optimiser instruction keeps the markers', () => {
  expect(OPTIMISER_INSTRUCTION.startsWith('你是提示词优化助手。')).toBe(true);
  expect(OPTIMISER_INSTRUCTION).toContain('@[node:...]');
});

describe('character, scene and prop pictures', () => {
  it('connected straight in, each gives its picture then its further keys, once each, as <node>-ref-<i>', () => {
    const hero = node('hero', 'character', 0, 0, { content: 'https://device/raw/1', storageKey: 'file:1', refImageKeys: ['file:1', 'file:2', 'image:old', 'https://cdn/x.png'] });
    const hall = node('hall', 'scene', 0, 0, { refImageKeys: ['data:image/png;base64,AA'] });
    const far = node('far', 'prop', 0, 0, { content: 'https://device/raw/9' });
    const board = { nodes: [hero, hall, far, node('cfg', 'config'), node('mid', 'text')], connections: [link('hero', 'cfg'), link('hall', 'cfg'), link('far', 'mid'), link('mid', 'cfg')] };
    expect(profilePictures(board, 'cfg').map((n) => [n.id, n.metadata.content, n.metadata.storageKey])).toEqual([
      ['hero-ref-0', 'https://device/raw/1', 'file:1'],
      ['hero-ref-1', 'file:2', 'file:2'],
      ['hero-ref-2', 'https://cdn/x.png', undefined],
      ['hall-ref-0', 'data:image/png;base64,AA', undefined],
    ]);
  });
});
