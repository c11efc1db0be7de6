// The models the device offers: chat models with labels, and generation models per capability.
import { sendJson } from '../http-util.js';

export function defaultModelData() {
  return {
    models: { models: ['qwen-max', 'deepseek-chat'], model_labels: { 'qwen-max': '通义千问 Max' } },
    genModels: {
      image: [{ id: 'wanx-v2', label: '万相 2' }],
      video: [{ id: 'kling-1' }],
      embedding: [],
      audio: [{ id: 'cosyvoice', label: 'CosyVoice' }],
      realtime_voice: [],
    },
    // the device's log of generation calls, newest first
    generationLogs: [],
  };
}

const data = (ctx) => (ctx.state.models ??= defaultModelData());

export const modelRoutes = [
  { method: 'GET', path: '/api/models', handler: (ctx) => sendJson(ctx.res, 200, data(ctx).models) },
  { method: 'GET', path: '/api/gen-models', handler: (ctx) => sendJson(ctx.res, 200, data(ctx).genModels) },
  {
    method: 'GET',
    path: '/api/generation-logs',
    handler: (ctx) => {
      const limit = Number(ctx.query.get('limit')) || 200;
      sendJson(ctx.res, 200, { items: (data(ctx).generationLogs ?? []).slice(0, limit) });
    },
  },
];
