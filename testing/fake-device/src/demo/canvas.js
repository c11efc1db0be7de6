// The content-creation tab's demo content: two canvases on the device and a call log, so the
// canvas area and its "/config" page open on something.
import { defaultCanvasData } from '../services/canvas.js';
import { modelsData } from '../services/models.js';

const node = (id, type, title, x, y, metadata) => ({
  id,
  type,
  title,
  position: { x, y },
  width: type === 'text' ? 340 : 360,
  height: type === 'text' ? 240 : 300,
  metadata: { status: 'success', ...metadata },
});

function canvas(id, title, nodes, connections, at) {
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

export function seed(state, { now = new Date() } = {}) {
  const at = (minutesAgo) => new Date(now.getTime() - minutesAgo * 60_000).toISOString();
  state.canvas = defaultCanvasData();
  const docs = [
    canvas(
      'demoCanvasStoryboard01',
      '城市夜景分镜',
      [
        node('text-1', 'text', '剧本', 0, 0, { content: '雨夜的霓虹街道，一位骑手穿过人群。' }),
        node('config-1', 'config', '生图配置', 420, 0, { prompt: '{{风格}} 风格的城市夜景，霓虹倒影', composerContent: '' }),
      ],
      [{ id: 'conn-1', fromNodeId: 'text-1', toNodeId: 'config-1' }],
      at(30),
    ),
    canvas('demoCanvasProductShot02', '新品海报草稿', [node('text-2', 'text', '文案', 0, 0, { content: '轻盈，随行。' })], [], at(240)),
  ];
  for (const doc of docs) state.canvas.docs[doc.id] = doc;
  modelsData(state).generationLogs = [
    { ts: at(5), request: { model: 'wanx-v2', prompt: '城市夜景' }, status: 200, ms: 8200, url: '/v1/images/generations' },
    { ts: at(12), request: { model: 'kling-1', prompt: '骑手穿过人群' }, status: 500, ms: 30500, url: '/v1/videos', error: '上游服务繁忙，请稍后重试' },
    { ts: at(20), request: { model: 'cosyvoice', input: '轻盈，随行。' }, status: 200, ms: 900, url: '/v1/audio/speech' },
  ];
}
