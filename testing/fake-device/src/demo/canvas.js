// The content-creation tab's demo content: a board with every built-in node type, two working
// canvases and a call log for the "/config" page, and a generator of large boards for the
// editor's benchmark.
import { defaultCanvasData } from '../services/canvas.js';
import { defaultAppsData } from '../services/apps.js';
import { modelsData } from '../services/models.js';

const TIME = '2026-01-05T08:00:00.000Z';

export function canvasRecord(id, title, nodes, connections = [], at = TIME) {
  return {
    id,
    title,
    createdAt: at,
    updatedAt: at,
    nodes,
    connections,
    chatSessions: [],
    activeChatId: null,
    backgroundMode: 'dots',
    showImageInfo: false,
    viewport: { x: 0, y: 0, k: 1 },
    directorMode: false,
  };
}

export const canvasNode = (id, type, x, y, width, height, title, metadata = {}) => ({
  id,
  type,
  title,
  position: { x, y },
  width,
  height,
  metadata: { status: 'idle', ...metadata },
});

/** A small PNG (2 × 1, blue and orange) that every node type test can show. */
export const TINY_PNG =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAAEUlEQVR4nGNgaPn//2ex2H8AFQIFBBmB7doAAAAASUVORK5CYII=';

/** One node of every built-in type, a group with a member and a few connections. */
export function showcaseCanvas(id = 'canvas-showcase') {
  const nodes = [
    canvasNode('group-1', 'group', -40, 320, 760, 480, '组'),
    canvasNode('text-1', 'text', 0, 0, 340, 240, '文案', { content: '# 春日新品\n\n| 项 | 值 |\n|---|---|\n| 色调 | 暖 |', status: 'success' }),
    canvasNode('image-1', 'image', 420, 0, 340, 170, '主图', { content: TINY_PNG, status: 'success', naturalWidth: 2, naturalHeight: 1 }),
    canvasNode('config-1', 'config', 840, 0, 340, 240, '生成配置', { content: '', generationMode: 'image', count: '1' }),
    canvasNode('video-1', 'video', 0, 380, 420, 236, '视频', { content: '' }),
    canvasNode('audio-1', 'audio', 460, 380, 340, 120, '音频', { content: '', groupId: 'group-1' }),
    canvasNode('merge-1', 'merge', 1240, 0, 320, 300, '视频合并'),
    canvasNode('shot-1', 'shot', 840, 380, 200, 220, '镜头', { shotNumber: 1, shotType: '中景', shotScene: '内景' }),
    canvasNode('character-1', 'character', 1080, 380, 240, 140, '角色', { characterName: '', characterDesc: '' }),
    canvasNode('scene-1', 'scene', 1080, 560, 220, 180, '场景', { sceneName: '', sceneDesc: '' }),
    canvasNode('prop-1', 'prop', 1340, 380, 240, 140, '道具', { propName: '', propDesc: '' }),
    canvasNode('image-error', 'image', 1340, 560, 340, 240, '失败的图', { status: 'error', errorDetails: '生成失败' }),
  ];
  nodes[5].position = { x: 0, y: 400 };
  nodes[4].position = { x: 800, y: 820 };
  const connections = [
    { id: 'c-1', fromNodeId: 'text-1', toNodeId: 'config-1' },
    { id: 'c-2', fromNodeId: 'image-1', toNodeId: 'config-1' },
    { id: 'c-3', fromNodeId: 'character-1', toNodeId: 'shot-1' },
  ];
  return { ...canvasRecord(id, '节点一览', nodes, connections), viewport: { x: 60, y: 80, k: 0.6 } };
}

const TYPES = ['text', 'image', 'video', 'audio', 'config'];
const SIZES = { text: [340, 240], image: [340, 240], video: [420, 236], audio: [340, 120], config: [340, 240] };

/**
 * A large board: `count` nodes in 20 groups on a grid, text nodes with Markdown, image nodes
 * pointing at `pictures` distinct addresses, and `edges` connections. `textLength` pads texts.
 */
export function largeCanvas({ id = 'canvas-large', count = 2000, edges = 3000, pictures = [], textLength = 0, groups = 20 } = {}) {
  const nodes = [];
  const columns = Math.ceil(Math.sqrt(count));
  const perGroup = Math.ceil(count / groups);
  for (let g = 0; g < groups; g++) {
    const first = g * perGroup;
    const x = (first % columns) * 420 - 20;
    const y = Math.floor(first / columns) * 320 - 20;
    nodes.push(canvasNode(`group-${g}`, 'group', x, y, 420 * Math.min(columns, perGroup) + 40, 320 * Math.ceil(perGroup / columns) + 40, `组 ${g + 1}`));
  }
  const filler = textLength > 0 ? `\n\n${'长文本'.repeat(Math.ceil(textLength / 3)).slice(0, textLength)}` : '';
  for (let i = 0; i < count - groups; i++) {
    const type = TYPES[i % TYPES.length];
    const [width, height] = SIZES[type];
    const metadata = { groupId: `group-${Math.min(groups - 1, Math.floor(i / perGroup))}` };
    if (type === 'text') Object.assign(metadata, { content: `## 段落 ${i}\n\n- 要点一\n- 要点二${filler}`, status: 'success' });
    if (type === 'image' && pictures.length > 0) Object.assign(metadata, { content: pictures[i % pictures.length], status: 'success' });
    nodes.push(canvasNode(`n-${i}`, type, (i % columns) * 420, Math.floor(i / columns) * 320, width, height, `节点 ${i}`, metadata));
  }
  const real = nodes.filter((n) => n.type !== 'group');
  const connections = Array.from({ length: edges }, (_, i) => {
    const from = real[i % real.length];
    const to = real[(i * 7 + 1) % real.length];
    return { id: `e-${i}`, fromNodeId: from.id, toNodeId: to.id === from.id ? real[(i + 1) % real.length].id : to.id };
  });
  return canvasRecord(id, '大画布', nodes, connections);
}

/** Puts canvases into the fake's store, replacing any with the same id. */
export function putCanvases(state, records) {
  state.canvas ??= defaultCanvasData();
  for (const record of records) state.canvas.docs[record.id] = record;
}

function workingCanvases(at) {
  const done = { status: 'success' };
  return [
    canvasRecord(
      'demoCanvasStoryboard01',
      '城市夜景分镜',
      [
        canvasNode('text-a', 'text', 0, 0, 340, 240, '剧本', { ...done, content: '雨夜的霓虹街道，一位骑手穿过人群。' }),
        canvasNode('config-a', 'config', 420, 0, 360, 300, '生图配置', { ...done, prompt: '{{风格}} 风格的城市夜景，霓虹倒影', composerContent: '' }),
      ],
      [{ id: 'conn-a', fromNodeId: 'text-a', toNodeId: 'config-a' }],
      at(30),
    ),
    canvasRecord('demoCanvasProductShot02', '新品海报草稿', [canvasNode('text-b', 'text', 0, 0, 340, 240, '文案', { ...done, content: '轻盈，随行。' })], [], at(240)),
  ];
}

/** A personal template with two variables, for "从模板新建" and "批量生成". */
function demoTemplates(at) {
  const [storyboard] = workingCanvases(at);
  return [{ ...storyboard, id: 'demoTemplatePoster01', title: '海报模板', nodes: [
    canvasNode('text-t', 'text', 0, 0, 340, 240, '卖点', { content: '{{产品}}：轻盈，随行。' }),
    canvasNode('config-t', 'config', 420, 0, 360, 300, '生图配置', { composerContent: '{{产品}} 的 {{风格}} 海报', generationMode: 'image' }),
  ], connections: [{ id: 'conn-t', fromNodeId: 'text-t', toNodeId: 'config-t' }] }];
}

/** Writes `key` of the canvas app's key-value store. */
export function putCanvasKv(state, key, value) {
  const apps = (state.appsArea ??= defaultAppsData());
  (apps.kv['infinite-canvas'] ??= {})[key] = value;
}

/** The asset list an older page kept in the canvas key-value store, before assets were device files. */
export const putOlderAssetList = (state, assets) => putCanvasKv(state, 'app_state::infinite-canvas:asset_store', JSON.stringify({ state: { assets }, version: 0 }));

export function seed(state, { now = new Date() } = {}) {
  const at = (minutesAgo) => new Date(now.getTime() - minutesAgo * 60_000).toISOString();
  putCanvases(state, [showcaseCanvas(), ...workingCanvases(at)]);
  const apps = (state.appsArea ??= defaultAppsData());
  (apps.kv['infinite-canvas'] ??= {})['app_state::infinite-canvas:templates'] = JSON.stringify(demoTemplates(at));
  modelsData(state).generationLogs = [
    { ts: at(5), request: { model: 'wanx-v2', prompt: '城市夜景' }, status: 200, ms: 8200, url: '/v1/images/generations' },
    { ts: at(12), request: { model: 'kling-1', prompt: '骑手穿过人群' }, status: 500, ms: 30500, url: '/v1/videos', error: '上游服务繁忙，请稍后重试' },
    { ts: at(20), request: { model: 'cosyvoice', input: '轻盈，随行。' }, status: 200, ms: 900, url: '/v1/audio/speech' },
  ];
}

/** `count` small canvases, one minute apart, for the library's benchmark. */
export function manyCanvases(count, now = Date.parse(TIME)) {
  return Array.from({ length: count }, (_, i) =>
    canvasRecord(`bench-${i}`, `画布 ${i + 1}`, [canvasNode(`t-${i}`, 'text', 0, 0, 340, 240, '文案', { content: `第 ${i + 1} 个` })], [], new Date(now - i * 60_000).toISOString()),
  );
}
