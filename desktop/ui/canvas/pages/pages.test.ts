import { describe, expect, it, vi } from 'vitest';
import type { CanvasNode, CanvasRecord } from '../documents/types';
import { batchRows, batchDoneText, rowFailureText, runBatch, type BatchRow } from './batchRows';
import { canvasPath, givenValues, graphSummary, modeAction, newestFirst, nextCanvasTitle, openModeOf, updatedText } from './library';
import { emptyList, footerText, hasMore, mergePage, nearEnd, toggleTag } from './promptList';
import { deviceFileRef, submitTemplateRun } from './templateRun';
import type { PromptEntry } from './promptSource';

const record = (id: string, updatedAt: string) => ({ id, updatedAt });

describe('library rules', () => {
  it.each([
    ['?mode=new', 'new'],
    ['?mode=recent&x=1', 'recent'],
    ['?mode=choose', 'choose'],
    ['?mode=other', null],
    ['', null],
  ])('reads the open mode of %j', (search, mode) => expect(openModeOf(search)).toBe(mode));

  it('carries a known mode to the editor and drops others', () => {
    expect(canvasPath('a b', '?mode=recent')).toBe('/canvas/a%20b?mode=recent');
    expect(canvasPath('a', '?mode=zz')).toBe('/canvas/a');
  });

  it.each([
    ['recent', [], { create: '无限画布 1' }],
    ['recent', [record('old', '2026-01-01T00:00:00Z'), record('new', '2026-02-01T00:00:00Z')], { open: 'new' }],
    ['new', [record('a', '2026-01-01T00:00:00Z')], { create: '无限画布 2' }],
    ['choose', [], null],
    [null, [], null],
  ] as const)('mode %s with %j canvases', (mode, projects, action) => expect(modeAction(mode, projects)).toEqual(action));

  it('orders newest first and unreadable times last', () => {
    const list = [record('x', 'bad'), record('a', '2026-01-01T00:00:00Z'), record('b', '2026-03-01T00:00:00Z')];
    expect(newestFirst(list).map((r) => r.id)).toEqual(['b', 'a', 'x']);
  });

  it('writes card texts', () => {
    expect(nextCanvasTitle(0)).toBe('无限画布 1');
    expect(graphSummary({ nodes: [{}, {}] as never, connections: [{}] as never })).toBe('2 个节点 · 1 条连线');
    expect(updatedText('2026-05-01T10:05:00Z')).toBe('更新于 05/01 18:05');
    expect(updatedText('')).toBe('更新于 ');
  });

  it('keeps blank dialog values out so their variables stay as written', () => {
    expect(givenValues({ a: 'x', b: '  ', c: '' })).toEqual({ a: 'x' });
  });
});

describe('batch rows', () => {
  it('skips blank lines, trims parts and leaves empty parts as written', () => {
    const rows = batchRows(' a | | c \n\n   \nd|e\n', ['产品', '风格', '尺寸'], '海报');
    expect(rows).toEqual([
      { number: 1, values: { 产品: 'a', 尺寸: 'c' }, name: '海报·a' },
      { number: 2, values: { 产品: 'd', 风格: 'e' }, name: '海报·d' },
    ]);
  });

  it('names a row by its number when the first value is empty', () => {
    expect(batchRows('x\n | y', ['a', 'b'], 'T').map((row) => row.name)).toEqual(['T·x', 'T·2']);
    expect(batchRows('x', [], 'T')[0].name).toBe('T·1');
  });

  it('submits rows in order, keeps going after a failure and counts the successes', async () => {
    const rows = batchRows('a\nb\nc', ['v'], 'T');
    const order: string[] = [];
    const failures: string[] = [];
    const ok = await runBatch(rows, {
      create: (row: BatchRow) => `canvas-${row.number}`,
      submit: async (id) => {
        order.push(id);
        if (id === 'canvas-2') throw new Error('500 模板已失效');
        if (id === 'canvas-3') throw {};
      },
      failed: (row, message) => failures.push(rowFailureText(row, message)),
    });
    expect(order).toEqual(['canvas-1', 'canvas-2', 'canvas-3']);
    expect(failures).toEqual(['第 2 行提交失败:模板已失效', '第 3 行提交失败:未知错误']);
    expect(batchDoneText(ok, rows.length)).toBe('已提交 1/3 个离线运行,设备端将按顺序执行;完成后打开对应画布查看产物');
  });
});

const node = (id: string, type: string, metadata: CanvasNode['metadata'] = {}): CanvasNode => ({ id, type, title: id, position: { x: 0, y: 0 }, width: 100, height: 100, metadata });
const canvas = (nodes: CanvasNode[], connections: CanvasRecord['connections'] = []): CanvasRecord => ({
  id: 'c1', title: 'T', createdAt: '', updatedAt: '', nodes, connections, chatSessions: [], activeChatId: null,
  backgroundMode: 'dots', showImageInfo: false, viewport: { x: 0, y: 0, k: 1 }, directorMode: false,
  generationDefaults: { image: { model: 'ch::img-1' } },
});

describe('template run', () => {
  it('posts every unit of the canvas as a queued step', async () => {
    const createRun = vi.fn(async () => ({ id: 7 }));
    const result = await submitTemplateRun(canvas([node('cfg', 'config', { composerContent: '一只猫' })]), createRun);
    expect(result).toEqual({ runId: '7', steps: 1 });
    expect(createRun).toHaveBeenCalledWith({ project_id: 'c1', steps: [expect.objectContaining({ type: 'image', model: 'img-1', prompt: '一只猫', node_id: 'cfg' })] });
  });

  it('refuses a template without units and an answer without a run id', async () => {
    await expect(submitTemplateRun(canvas([node('t', 'text')]), async () => ({ id: 'x' }))).rejects.toThrow('模板里没有可执行的生成配置');
    await expect(submitTemplateRun(canvas([node('cfg', 'config')]), async () => ({}))).rejects.toThrow('设备没有返回运行编号');
  });

  it('uses device files only', () => {
    expect(deviceFileRef(node('a', 'image', { storageKey: 'file:9' }))).toBe('file:9');
    expect(deviceFileRef(node('a', 'image', { content: '/api/files/f%201/raw' }))).toBe('file:f 1');
    expect(() => deviceFileRef(node('a', 'image', { content: 'data:image/png;base64,AA' }))).toThrow('素材还没有保存到设备');
  });
});

const entry = (id: string): PromptEntry => ({ id, sourceId: '', title: id, description: '', prompt: '', coverUrl: '', referenceImageUrls: [], preview: '', tags: [], category: '', githubUrl: '', createdAt: '', updatedAt: '' });

describe('prompt list', () => {
  it('replaces on the first page, appends later ones and knows when it is done', () => {
    let state = mergePage(emptyList, 1, { items: [entry('a'), entry('b')], tags: ['t'], categories: ['c'], total: 3 });
    expect(hasMore(state)).toBe(true);
    expect(footerText(state, false)).toBe('继续向下滚动加载更多');
    state = mergePage(state, 2, { items: [entry('b'), entry('c')], tags: [], categories: [], total: 3 });
    expect(state.items.map((item) => item.id)).toEqual(['a', 'b', 'c']);
    expect(state.tags).toEqual(['t']);
    expect(footerText(state, false)).toBe('已经到底了');
    expect(footerText(state, true)).toBe('加载中...');
    expect(footerText(mergePage(state, 1, { items: [], tags: [], categories: [], total: 0 }), false)).toBeNull();
  });

  it('asks for more within 160 px of the end', () => {
    expect(nearEnd({ scrollTop: 640, clientHeight: 200, scrollHeight: 1000 })).toBe(true);
    expect(nearEnd({ scrollTop: 639, clientHeight: 200, scrollHeight: 1000 })).toBe(false);
  });

  it('toggles tags and clears them with 全部', () => {
    expect(toggleTag(['a'], 'b')).toEqual(['a', 'b']);
    expect(toggleTag(['a', 'b'], 'a')).toEqual(['b']);
    expect(toggleTag(['a'], '全部')).toEqual([]);
  });
});
