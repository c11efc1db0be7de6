import { describe, expect, it } from 'vitest';
import type { CanvasNode } from '../documents/types';
import { defaultsFor, withDefault } from './generationDefaults';
import { clampPanelWidth } from './sidePanelStore';
import type { Asset } from '../assets/types';
import { assetNode, pickerAssets } from './assetInsert';
import { canClear, clearedMetadata, downloadName, nextCanvasTitle, nodeAsset, textAssetTitle } from './nodeActions';
import { nodeBarItems, steppedFont } from './nodeItems';
import { dataUrlBytes, nodeInfoRows, nodeJson } from './nodeInfo';
import { defaultQuickTools, loadQuickTools, QUICK_TOOLS_KEY, saveQuickTools } from './quickTools';

const node = (type: string, metadata: CanvasNode['metadata'] = {}, extra: Partial<CanvasNode> = {}): CanvasNode => ({
  id: 'n1',
  type,
  title: '',
  position: { x: 10.4, y: 20.6 },
  width: 320.2,
  height: 180.7,
  metadata,
  ...extra,
});

function memoryStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getItem: (k: string) => data.get(k) ?? null,
    setItem: (k: string, v: string) => void data.set(k, v),
    removeItem: (k: string) => void data.delete(k),
  };
}

describe('quick tool store', () => {
  it.each([
    ['nothing stored', undefined, defaultQuickTools(), true],
    ['broken JSON', '{oops', defaultQuickTools(), false],
    ['ids not a list', '{"ids":"crop"}', defaultQuickTools(), false],
    ['unknown ids dropped', '{"ids":["crop","laser","crop"],"showLabels":true}', { ids: ['crop'], showLabels: true }, true],
  ])('%s', (_name, stored, expected, kept) => {
    const storage = memoryStorage(stored === undefined ? {} : { [QUICK_TOOLS_KEY]: stored });
    expect(loadQuickTools(storage)).toEqual(expected);
    expect(storage.data.has(QUICK_TOOLS_KEY)).toBe(stored !== undefined && kept);
  });

  it('defaults hold the tools shown at first, labels off', () => {
    expect(defaultQuickTools()).toEqual({ ids: ['copyPrompt', 'reversePrompt', 'replace', 'maskEdit', 'crop', 'split', 'upscale', 'view'], showLabels: false });
  });

  it('saves in catalogue order and reads back', () => {
    const storage = memoryStorage();
    saveQuickTools(storage, { ids: ['view', 'angle'], showLabels: true });
    expect(loadQuickTools(storage)).toEqual({ ids: ['angle', 'view'], showLabels: true });
  });
});

describe('floating bar items', () => {
  const ids = (n: CanvasNode) => nodeBarItems(n).map((i) => i.id);
  it.each([
    ['empty text', node('text'), ['info', 'delete', 'saveAsset', 'edit', 'editText', 'generate', 'decreaseFont', 'increaseFont']],
    ['empty image', node('image'), ['info', 'delete', 'generate', 'uploadImage', 'importResource']],
    ['empty placeholder image', node('image', { autoPlaceholder: true }), ['info', 'delete', 'uploadImage', 'importResource']],
    ['filled video', node('video', { content: 'v' }), ['info', 'delete', 'saveAsset', 'download', 'edit', 'tailFrameNextShot', 'uploadVideo', 'importResource']],
    ['failed audio', node('audio', { status: 'error' }), ['info', 'delete', 'retry', 'generate', 'uploadAudio']],
    ['config', node('config'), ['info', 'delete', 'config']],
  ])('%s', (_name, n, expected) => expect(ids(n)).toEqual(expected));

  it('upload labels follow the content', () => {
    expect(nodeBarItems(node('video', { content: 'v' })).find((i) => i.id === 'uploadVideo')?.label).toBe('替换视频');
    expect(nodeBarItems(node('audio')).find((i) => i.id === 'uploadAudio')?.label).toBe('上传音频');
  });

  it.each([
    [undefined, 2, 16],
    [31, 2, 32],
    [32, 2, 32],
    [11, -2, 10],
    [10, -2, 10],
  ] as const)('font %s %+d → %d', (from, step, to) => expect(steppedFont(from, step)).toBe(to));
});

describe('node information', () => {
  it('lists the rows, rounded, with defaults', () => {
    expect(nodeInfoRows(node('config'))).toEqual([
      ['ID', 'n1'],
      ['名称', '未命名节点'],
      ['类型', '生成配置'],
      ['尺寸', '320 x 181'],
      ['位置', '10, 21'],
      ['状态', 'idle'],
    ]);
  });

  it('adds batch, prompt, data size and error rows when present', () => {
    const rows = nodeInfoRows(node('image', { batchChildIds: ['a', 'b'], prompt: 'p', content: 'data:image/png;base64,AAAA', status: 'error', errorDetails: 'bad' }));
    expect(rows.slice(6)).toEqual([
      ['图片组', '2 张'],
      ['提示词', 'p'],
      ['图片大小', '3 B'],
      ['错误', 'bad'],
    ]);
  });

  it('the JSON replaces inline pictures at any depth', () => {
    const text = nodeJson(node('image', { content: 'data:image/png;base64,AAAA', refs: ['data:image/jpeg;base64,BB', 'file:1'] }));
    expect(text).not.toContain('base64,');
    expect(JSON.parse(text).metadata).toMatchObject({ content: '[base64 image]', refs: ['[base64 image]', 'file:1'] });
  });

  it.each([
    ['data:image/png;base64,AAAA', 3],
    ['data:image/png;base64,AAA=', 2],
    ['data:image/png;base64,AA==', 1],
  ])('%s decodes to %d bytes', (url, bytes) => expect(dataUrlBytes(url)).toBe(bytes));
});

describe('node actions', () => {
  it('clearing removes the content and what derives from it, nothing else', () => {
    const meta = { content: 'c', storageKey: 'file:1', mimeType: 'image/png', naturalWidth: 1, naturalHeight: 1, bytes: 3, duration: 2, status: 'success' as const, errorDetails: 'e', inputFingerprint: 'f', runState: 'skipped', prompt: 'keep', workflowParam: true };
    expect(clearedMetadata(meta)).toEqual({ prompt: 'keep', workflowParam: true });
    expect(canClear(node('image', { storageKey: 'file:1' }))).toBe(true);
    expect(canClear(node('image'))).toBe(false);
  });

  it.each([
    [node('video', { mimeType: 'video/webm' }), 'canvas-video-n1.mp4'],
    [node('audio', { mimeType: 'audio/x-flac' }), 'canvas-audio-n1.flac'],
    [node('audio', { mimeType: 'audio/ogg' }), 'canvas-audio-n1.mp3'],
    [node('image', { content: 'data:image/jpeg;base64,AA' }), 'canvas-image-n1.jpg'],
    [node('image', { content: 'file:9' }), 'canvas-image-n1.png'],
  ])('download name %#', (n, name) => expect(downloadName(n)).toBe(name));

  it('text asset titles take 24 characters of the prompt, else a default', () => {
    expect(textAssetTitle(node('text', { prompt: '一'.repeat(30) }))).toBe('一'.repeat(24));
    expect(textAssetTitle(node('text', { prompt: '  ' }))).toBe('画布文本');
    expect(nextCanvasTitle(2)).toBe('无限画布 3');
  });
});

describe('generation defaults', () => {
  it('a change stores the built-in set, the change and the mode', () => {
    const once = withDefault(undefined, 'image', 'size', '16:9');
    expect(once).toEqual({ image: { size: '16:9', quality: 'auto', background: '', count: '1', mode: 'image' } });
    const twice = withDefault(once, 'text', 'reasoningEffort', 'high');
    expect(twice.image).toBe(once.image);
    expect(twice.text).toEqual({ reasoningEffort: 'high', mode: 'text' });
    expect(defaultsFor(twice, 'audio')).toEqual({ audioVoice: 'alloy', audioFormat: 'mp3', audioSpeed: '1' });
  });
});

describe('side panel width', () => {
  it.each([
    [undefined, 280],
    ['abc', 280],
    ['100', 220],
    [300.4, 300],
    [900, 480],
  ])('%s → %d', (value, width) => expect(clampPanelWidth(value)).toBe(width));
});

describe('saving a node as an asset', () => {
  it.each([
    ['empty text', node('text'), null],
    ['empty image', node('image'), null],
    ['text from its content', node('text', { content: '正文', prompt: '提示' }), { kind: 'text', title: '提示', data: { content: '正文' } }],
    ['stored image by key', node('image', { content: 'blob:x', storageKey: 'file:7' }), { kind: 'image', title: '画布图片', data: { storageKey: 'file:7' } }],
    ['inline image by data', node('image', { content: 'data:image/png;base64,AA' }), { kind: 'image', title: '画布图片', data: { dataUrl: 'data:image/png;base64,AA' } }],
    ['video', node('video', { storageKey: 'file:8' }), { kind: 'video', title: '画布视频' }],
  ])('%s', (_name, n, expected) => {
    const asset = nodeAsset(n);
    if (expected === null) return expect(asset).toBeNull();
    expect(asset).toMatchObject({ ...expected, source: 'Canvas', metadata: { source: 'canvas', nodeId: 'n1' } });
  });
});

describe('asset picker', () => {
  const asset = (kind: 'text' | 'image' | 'video', title: string, extra: Partial<Asset> = {}): Asset => ({
    id: title || kind,
    kind,
    title,
    coverUrl: '',
    tags: [],
    source: '',
    createdAt: '',
    updatedAt: '',
    data: {},
    ...extra,
  });

  it('matches title and tags only, ignoring case, within the kind', () => {
    const list = [asset('text', 'Hero', { data: { content: 'mountain' } }), asset('image', 'x', { tags: ['Mountain'] }), asset('video', 'hero clip')];
    expect(pickerAssets(list, 'mountain', 'all').map((a) => a.id)).toEqual(['x']);
    expect(pickerAssets(list, 'HERO', 'video').map((a) => a.id)).toEqual(['hero clip']);
  });

  it.each([
    ['text titled by its content', asset('text', '', { data: { content: 'c'.repeat(40) } }), { type: 'text', title: 'c'.repeat(32) }],
    ['empty text', asset('text', ''), { type: 'text', title: 'Assistant Text' }],
    ['untitled image fitted in 640', asset('image', '', { data: { dataUrl: 'u', width: 2000, height: 1000 } }), { type: 'image', title: 'Generated Image', width: 640, height: 320 }],
    ['video fitted in 420', asset('video', 'v', { data: { url: 'u', width: 1920, height: 1080 } }), { type: 'video', title: 'v', width: 420, height: 236 }],
  ])('%s', (_name, a, expected) => {
    const n = assetNode(a, { x: 0, y: 0 });
    expect(n).toMatchObject(expected);
    expect(n.position).toEqual({ x: Math.round(-n.width / 2), y: Math.round(-n.height / 2) });
  });
});
