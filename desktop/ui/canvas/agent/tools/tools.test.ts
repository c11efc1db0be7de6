import { describe, expect, it } from 'vitest';
import { makeNode } from '../../documents/nodeTypes';
import type { CanvasRecord } from '../../documents/types';
import type { CanvasSnapshot } from '../../editor/state/editorStore';
import { applyOps, type CanvasOp } from '../../editor/state/ops';
import { defaultConfig } from '../../ai/defaults';
import type { AiConfig } from '../../ai/types';
import type { Asset } from '../../assets/types';
import { createStudioCommandStore } from '../studioCommands';
import { NODE_IMAGE_NOTE, NOT_READY, NOT_WRITTEN, NO_STORYBOARD, newNodeId, runCanvasTool, storyboardNote, type CanvasToolDeps } from './canvasTools';
import { CANVAS_TOOLS, SITE_TOOLS, SITE_TOOL_LABELS, TOOL_CATALOGUE, toolLabel } from './catalogue';
import { pageOf } from './paging';
import { runSiteTool, type SiteToolDeps } from './siteTools';

describe('tool catalogue', () => {
  it('lists the canvas tools, then the site tools, in order', () => {
    expect(TOOL_CATALOGUE.map((tool) => tool.name)).toEqual([
      'canvas_generate_image', 'canvas_generate_video', 'canvas_add_text', 'canvas_apply_ops', 'canvas_generate_node_image', 'canvas_add_storyboard',
      'canvas_list_projects', 'generation_get_status', 'workbench_image_get_config', 'workbench_image_generate', 'workbench_video_get_config',
      'workbench_video_generate', 'prompts_search', 'assets_list', 'assets_add',
    ]);
  });

  it('gives every tool a closed object schema whose required fields are declared', () => {
    const kinds = new Set(['string', 'number', 'boolean', 'array']);
    for (const { name, description, parameters } of TOOL_CATALOGUE) {
      expect(description, name).not.toBe('');
      const schema = JSON.parse(JSON.stringify(parameters));
      expect(schema).toMatchObject({ type: 'object', additionalProperties: false });
      for (const [field, property] of Object.entries<{ type: string; description: string; enum?: unknown[]; items?: { type: string } }>(schema.properties)) {
        expect(kinds.has(property.type), `${name}.${field}`).toBe(true);
        expect(typeof property.description).toBe('string');
        if (property.type === 'array') expect(['string', 'object']).toContain(property.items?.type);
        if (property.enum) expect(property.enum.every((v) => typeof v === 'string')).toBe(true);
      }
      for (const field of schema.required) expect(schema.properties, `${name} requires ${field}`).toHaveProperty(field);
    }
  });

  it('starts each site description with its label and a colon; chips fall back to the name', () => {
    for (const tool of SITE_TOOLS) expect(tool.description.startsWith(`${SITE_TOOL_LABELS[tool.name]}:`)).toBe(true);
    expect(SITE_TOOLS.find((t) => t.name === 'assets_list')?.parameters).toMatchObject({ properties: { kind: { enum: ['text', 'image', 'video'] }, keyword: {} } });
    expect(SITE_TOOLS.find((t) => t.name === 'assets_list')?.parameters.properties).not.toHaveProperty('tags');
    expect([toolLabel('prompts_search'), toolLabel('canvas_add_text')]).toEqual(['搜索提示词', 'canvas_add_text']);
    expect(CANVAS_TOOLS.find((t) => t.name === 'canvas_apply_ops')?.description).toContain('run_generation');
  });
});

describe('paging', () => {
  const all = Array.from({ length: 250 }, (_, i) => i);
  it.each<[{ page?: unknown; pageSize?: unknown }, number, number, number]>([
    [{ pageSize: 500 }, 1, 100, 100],
    [{ page: 99, pageSize: 100 }, 3, 100, 50],
    [{ pageSize: 0 }, 1, 20, 20],
    [{ page: '2', pageSize: 7.9 }, 2, 7, 7],
    [{ page: -3, pageSize: -1 }, 1, 1, 1],
  ])('%j → page %i of size %i with %i items', (args, page, pageSize, count) => {
    const paged = pageOf(all, args.page, args.pageSize);
    expect([paged.page, paged.pageSize, paged.items.length, paged.total]).toEqual([page, pageSize, count, 250]);
  });
  it('answers page 1 of an empty list', () => expect(pageOf([], 5, 10)).toEqual({ total: 0, page: 1, pageSize: 10, items: [] }));
});

/** An open canvas held in memory, edited by the real operation applier. */
function openCanvas(nodes = [makeNode('character', 'hero', { x: 1000, y: 500 }), makeNode('text', 'a', { x: 0, y: 0 })], readOnly = false) {
  let state = { nodes, connections: [{ id: 'c1', fromNodeId: 'a', toNodeId: 'hero' }, { id: 'c2', fromNodeId: 'b', toNodeId: 'hero' }], viewport: { x: 0, y: 0, k: 1 }, selectedNodeIds: [] as string[] };
  const runs: unknown[] = [];
  const snapshot = (): CanvasSnapshot => ({ ...state, projectId: 'p1', title: '画布' });
  const context = {
    snapshot,
    applyOps: (ops: CanvasOp[]) => {
      if (readOnly) return null;
      const result = applyOps(state, ops, 1);
      runs.push(...result.runs);
      state = { nodes: result.nodes, connections: result.connections, viewport: result.viewport, selectedNodeIds: result.selectedNodeIds };
      return snapshot();
    },
  };
  return { context, runs, nodes: () => state.nodes, connections: () => state.connections };
}

const fixedRandom = () => 0.5;

describe('canvas tools', () => {
  it('creates a config node at the default position and starts its generation', () => {
    const canvas = openCanvas();
    const result = runCanvasTool('canvas_generate_video', { prompt: ' 海边 ' }, { context: canvas.context, applyStoryboard: null, random: fixedRandom });
    expect(result).toEqual({ ok: true, nodeId: 'cfg_iiiiiii', mode: 'video', note: '已在画布创建生成配置节点并开始生成(video)' });
    expect(canvas.nodes().at(-1)).toMatchObject({ id: 'cfg_iiiiiii', type: 'config', position: { x: 300, y: 260 }, metadata: { composerContent: '海边', generationMode: 'video' } });
    expect(canvas.runs).toEqual([{ nodeId: 'cfg_iiiiiii', mode: 'video', prompt: '海边' }]);
  });

  it('adds text at the given position and hands raw operations on', () => {
    const canvas = openCanvas();
    const deps = { context: canvas.context, applyStoryboard: null, random: fixedRandom };
    expect(runCanvasTool('canvas_add_text', { text: '标语', title: '', x: 5, y: 6 }, deps)).toEqual({ ok: true, nodeId: 'txt_iiiiiii' });
    expect(canvas.nodes().at(-1)).toMatchObject({ type: 'text', position: { x: 5, y: 6 }, metadata: { composerContent: '标语' } });
    expect(runCanvasTool('canvas_apply_ops', { ops: [{ type: 'delete_node', id: 'a' }, 'junk'] }, deps)).toEqual({ ok: true, applied: 1 });
    expect(canvas.nodes().some((n) => n.id === 'a')).toBe(false);
  });

  it('gives a cast node a connected reference picture beside its earlier ones, and writes its description', () => {
    const canvas = openCanvas();
    const result = runCanvasTool('canvas_generate_node_image', { nodeId: 'hero', prompt: '全身像', description: '红外套' }, { context: canvas.context, applyStoryboard: null, random: fixedRandom });
    expect(result).toEqual({ ok: true, nodeId: 'hero', imageNodeId: 'refimg_iiiiiii', note: NODE_IMAGE_NOTE });
    expect(canvas.nodes().find((n) => n.id === 'hero')?.metadata.characterDesc).toBe('红外套');
    expect(canvas.nodes().at(-1)).toMatchObject({ type: 'image', position: { x: 1360, y: 260 }, metadata: { refGenTarget: true, status: 'loading', composerContent: '全身像' } });
    expect(canvas.connections().at(-1)).toMatchObject({ fromNodeId: 'refimg_iiiiiii', toNodeId: 'hero' });
    expect(canvas.runs).toEqual([{ nodeId: 'refimg_iiiiiii', mode: 'image', prompt: '全身像' }]);
  });

  it.each([
    ['canvas_generate_image', {}, { error: '缺少 prompt' }],
    ['canvas_add_text', { text: '  ' }, { error: '缺少 text' }],
    ['canvas_apply_ops', { ops: {} }, { error: 'ops 必须是数组' }],
    ['canvas_generate_node_image', { prompt: 'p' }, { error: '缺少 nodeId' }],
    ['canvas_generate_node_image', { nodeId: 'hero' }, { error: '缺少 prompt' }],
    ['canvas_move', {}, { error: '未知画布工具: canvas_move' }],
  ])('%s %j answers %j', (name, args, answer) => {
    expect(runCanvasTool(name, args, { context: openCanvas().context, applyStoryboard: null })).toEqual(answer);
  });

  it('answers not ready without a canvas, and a refused write as an error, never as done', () => {
    for (const name of ['canvas_generate_image', 'canvas_add_text', 'canvas_apply_ops', 'canvas_generate_node_image']) {
      expect(runCanvasTool(name, { prompt: 'p', text: 't', ops: [], nodeId: 'n' }, { context: null, applyStoryboard: null })).toEqual({ error: NOT_READY });
    }
    expect(runCanvasTool('canvas_add_storyboard', { shots: [{}] }, { context: null, applyStoryboard: null })).toEqual({ error: NO_STORYBOARD });
    expect(runCanvasTool('canvas_add_text', { text: 't' }, { context: openCanvas(undefined, true).context, applyStoryboard: null })).toEqual({ error: NOT_WRITTEN });
  });

  it('new ids are the prefix and seven base-36 characters', () => {
    expect(newNodeId('cfg', Math.random)).toMatch(/^cfg_[0-9a-z]{7}$/);
  });
});

describe('canvas_add_storyboard', () => {
  const summary = { shots: 2, characters: [{ name: '小林', nodeId: 'character-1' }, { name: '', nodeId: 'character-2' }], scenes: [] };

  it('hands the builder read shots and trimmed options, and notes what it laid out', () => {
    const calls: unknown[] = [];
    const deps: CanvasToolDeps = { context: null, applyStoryboard: (shots, options) => (calls.push({ shots, options }), summary) };
    const result = runCanvasTool('canvas_add_storyboard', { shots: [{ description: ' 清晨 ', seconds: '3', characters: ['小林', ' '], extra: 1 }, 'x'], aspect: ' 9:16 ', videoModel: '', resolution: ' 1080 ' }, deps);
    expect(calls).toEqual([{ shots: [{ description: '清晨', seconds: 3, characters: ['小林'] }, { characters: [] }], options: { aspect: '9:16', resolution: '1080' } }]);
    expect(result).toMatchObject({ ok: true, shots: 2, characters: summary.characters, scenes: [] });
    expect((result as { note: string }).note).toBe(storyboardNote(summary, { aspect: '9:16', resolution: '1080' }));
  });

  it.each([
    [{}, '已在导演台铺出 2 个镜头节点(画幅=平台默认;每镜时长已兜底≥4秒)。角色节点:小林(character-1)、角色(character-2);场景节点:无。'],
    [{ aspect: '16:9', videoModel: 'v1', resolution: '768' }, '已在导演台铺出 2 个镜头节点(画幅=16:9、模型=v1、分辨率=768;每镜时长已兜底≥4秒)。'],
  ])('note with %j', (options, start) => expect(storyboardNote(summary, options).startsWith(start)).toBe(true));

  it('refuses an empty list, and a layout that placed nothing', () => {
    const deps: CanvasToolDeps = { context: null, applyStoryboard: () => ({ shots: 0, characters: [], scenes: [] }) };
    expect(runCanvasTool('canvas_add_storyboard', { shots: [] }, deps)).toEqual({ error: 'shots 必须是非空数组' });
    expect(runCanvasTool('canvas_add_storyboard', { shots: 'a' }, deps)).toEqual({ error: 'shots 必须是非空数组' });
    expect(runCanvasTool('canvas_add_storyboard', { shots: [{}] }, deps)).toEqual({ error: NOT_WRITTEN });
  });
});

const asset = (id: string, kind: Asset['kind'], title: string, extra: Partial<Asset> = {}): Asset => ({
  id, kind, title, coverUrl: '', tags: [], source: 'manual', createdAt: 't', updatedAt: 't', data: kind === 'text' ? { content: `${title}内容` } : {}, ...extra,
});

function site(overrides: Partial<SiteToolDeps> = {}) {
  let config: AiConfig = { ...defaultConfig() };
  const studio = createStudioCommandStore();
  const visited: string[] = [];
  const added: unknown[] = [];
  const projects = ['海报A', '视频B', '海报C'].map((title, i) => ({ id: `p${i}`, title, createdAt: 'c', updatedAt: 'u', nodes: [], connections: [] }) as unknown as CanvasRecord);
  const deps: SiteToolDeps = {
    navigate: (path) => visited.push(path),
    config: () => config,
    updateConfig: (field, value) => (config = { ...config, [field]: value }),
    dispatchImage: (fields) => studio.getState().dispatchImage(fields),
    dispatchVideo: (fields) => studio.getState().dispatchVideo(fields),
    tasks: () => studio.getState().tasks,
    canvases: () => ({ hydrated: true, projects }),
    prompts: async () => ({ items: [], tags: Array.from({ length: 70 }, (_, i) => `t${i}`), categories: ['全部'], total: 0 }),
    loadAssets: async () => ({ hydrated: true, assets: [asset('a1', 'text', '开场白', { tags: ['文案'] }), asset('a2', 'image', '天空', { coverUrl: 'http://127.0.0.1/c.png', note: '晴天' }), asset('a3', 'video', '片头')] }),
    addAsset: async (a) => (added.push(a), 'new-id'),
    storeImage: async (url) => {
      if (url === 'bad') throw new Error('no');
      return { url: 'http://127.0.0.1/api/files/f9/raw', storageKey: 'file:f9', bytes: 3, mimeType: 'image/png', width: 2, height: 2 };
    },
    ...overrides,
  };
  return { deps, config: () => config, studio, visited, added };
}

describe('site tools', () => {
  it('lists canvases by keyword with counts and the hint', async () => {
    const { deps } = site();
    const result = (await runSiteTool('canvas_list_projects', { keyword: '海报', pageSize: 1, page: 2 }, deps, null)) as Record<string, unknown>;
    expect(result).toEqual({ total: 2, page: 2, pageSize: 1, items: [{ id: 'p2', title: '海报C', createdAt: 'c', updatedAt: 'u', nodeCount: 0, connectionCount: 0 }], hint: '用 site_navigate 跳转 /canvas/{id} 打开对应画布' });
  });

  it('writes the image studio settings, opens it and queues a task', async () => {
    const s = site();
    const result = await runSiteTool('workbench_image_generate', { prompt: '猫', count: 40, quality: 'high', size: ' ' }, s.deps, null);
    expect(result).toEqual({ ok: true, navigated: '/image', prompt: '猫', run: true, taskId: 'image-1', applied: { quality: 'high', count: '15' }, note: '已跳转生图工作台并触发生成，可用 generation_get_status 查询任务' });
    expect([s.config().count, s.config().quality, s.visited]).toEqual(['15', 'high', ['/image']]);
    expect(s.studio.getState().imageCommand).toMatchObject({ prompt: '猫', run: true, nonce: 1, taskId: 'image-1' });
  });

  it('fills the video studio without running when run is false, flags as texts', async () => {
    const s = site();
    const result = (await runSiteTool('workbench_video_generate', { prompt: '浪', run: false, generateAudio: false, watermark: true, seconds: 8, resolution: 1080 }, s.deps, null)) as Record<string, unknown>;
    expect(result).toEqual({ ok: true, navigated: '/video', prompt: '浪', run: false, applied: { videoSeconds: '8', vquality: '1080', videoGenerateAudio: 'false', videoWatermark: 'true' }, note: '已跳转视频创作台并填入参数，未触发生成' });
    expect(s.studio.getState().tasks).toEqual([]);
    const config = (await runSiteTool('workbench_video_get_config', {}, s.deps, null)) as { current: Record<string, unknown> };
    expect(config.current).toMatchObject({ seconds: '8', resolution: '1080', generateAudio: false, watermark: true });
  });

  it('reads the image studio configuration with its defaults and choices', async () => {
    const s = site();
    s.deps.updateConfig('quality', '');
    const config = (await runSiteTool('workbench_image_get_config', {}, s.deps, null)) as Record<string, { [k: string]: unknown }>;
    expect(config.current).toMatchObject({ quality: 'auto', count: s.config().count || '1' });
    expect(config.qualityOptions).toEqual([{ value: 'auto', label: '自动' }, { value: 'high', label: '高' }, { value: 'medium', label: '中' }, { value: 'low', label: '低' }]);
    expect(config.countRange).toEqual({ min: 1, max: 15 });
  });

  it('status with taskId lists that studio task only; with nodeIds the canvas nodes only', async () => {
    const s = site();
    await runSiteTool('workbench_image_generate', { prompt: 'p' }, s.deps, null);
    const snapshot = { projectId: 'p1', title: 't', nodes: [makeNode('image', 'n1', { x: 0, y: 0 }, { status: 'loading' })], connections: [], viewport: { x: 0, y: 0, k: 1 }, selectedNodeIds: [] };
    const ids = async (args: object) => ((await runSiteTool('generation_get_status', args, s.deps, snapshot)) as { tasks: { id: string }[] }).tasks.map((t) => t.id);
    expect(await ids({ taskId: 'image-1' })).toEqual(['image-1']);
    expect(await ids({ nodeIds: ['n1'] })).toEqual(['n1']);
    expect(await ids({})).toEqual(['n1', 'image-1']);
  });

  it('searches prompts in category 全部 with at most 60 tags', async () => {
    const asked: unknown[] = [];
    const { deps } = site({ prompts: async (query) => (asked.push(query), { items: [], tags: Array.from({ length: 70 }, (_, i) => `t${i}`), categories: [], total: 0 }) });
    const result = (await runSiteTool('prompts_search', { keyword: ' 海报 ', pageSize: 80, page: 0 }, deps, null)) as { tags: string[]; page: number; pageSize: number };
    expect(asked).toEqual([{ keyword: '海报', tags: [], category: '全部', page: 1 }]);
    expect([result.tags.length, result.page, result.pageSize]).toEqual([60, 1, 50]);
  });

  it.each([
    [{ kind: 'image' }, ['a2']],
    [{ keyword: '晴' }, ['a2']],
    [{ keyword: '文案' }, ['a1']],
    [{ kind: 'bogus' }, ['a1', 'a2', 'a3']],
  ])('assets_list %j gives %j', async (args, ids) => {
    const result = (await runSiteTool('assets_list', args, site().deps, null)) as { items: { id: string }[] };
    expect(result.items.map((item) => item.id)).toEqual(ids);
  });

  it('lists text content and covers only where they exist', async () => {
    const result = (await runSiteTool('assets_list', {}, site().deps, null)) as { items: Record<string, unknown>[] };
    expect(result.items[0]).toMatchObject({ content: '开场白内容' });
    expect(result.items[0]).not.toHaveProperty('coverUrl');
    expect(result.items[1]).toMatchObject({ coverUrl: 'http://127.0.0.1/c.png' });
    expect(result.items[1]).not.toHaveProperty('content');
  });

  it('adds text and image assets with source Agent by default', async () => {
    const s = site();
    expect(await runSiteTool('assets_add', { kind: 'text', title: ' 文案 ', content: ' 你好 ', tags: ['a', 3] }, s.deps, null)).toEqual({ ok: true, id: 'new-id', kind: 'text' });
    expect(await runSiteTool('assets_add', { kind: 'image', title: '图', imageUrl: 'data:image/png;base64,AA', source: '画布' }, s.deps, null)).toEqual({ ok: true, id: 'new-id', kind: 'image' });
    expect(s.added).toEqual([
      { title: '文案', tags: ['a'], source: 'Agent', kind: 'text', coverUrl: '', data: { content: '你好' } },
      { title: '图', tags: [], source: '画布', kind: 'image', coverUrl: 'http://127.0.0.1/api/files/f9/raw', data: { dataUrl: 'http://127.0.0.1/api/files/f9/raw', storageKey: 'file:f9', width: 2, height: 2, bytes: 3, mimeType: 'image/png' } },
    ]);
  });

  it.each([
    ['assets_add', { kind: 'text', title: ' ' }, '请提供资产标题 title'],
    ['assets_add', { kind: 'text', title: 't' }, 'kind=text 时需要提供 content 文本内容'],
    ['assets_add', { kind: 'image', title: 't' }, 'kind=image 时需要提供 imageUrl（图片地址或 dataURL）'],
    ['assets_add', { kind: 'image', title: 't', imageUrl: 'bad' }, '无法读取该图片地址，请改用 dataURL 或可跨域访问的图片链接'],
    ['assets_add', { kind: 'video', title: 't' }, 'assets_add 仅支持 kind=text 或 kind=image'],
    ['workbench_image_generate', { prompt: ' ' }, '缺少 prompt'],
    ['site_navigate', {}, '未知工具：site_navigate'],
  ])('%s %j fails with %s', async (name, args, message) => {
    await expect(runSiteTool(name, args, site().deps, null)).rejects.toThrow(message);
  });

  it('fails while the canvas or asset stores are still loading', async () => {
    const { deps } = site({ canvases: () => ({ hydrated: false, projects: [] }), loadAssets: async () => ({ hydrated: false, assets: [] }) });
    await expect(runSiteTool('canvas_list_projects', {}, deps, null)).rejects.toThrow('画布还在加载中，请稍后重试');
    await expect(runSiteTool('assets_list', {}, deps, null)).rejects.toThrow('资产还在加载中，请稍后重试');
  });
});
