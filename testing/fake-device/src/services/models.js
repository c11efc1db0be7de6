// The account's chat models, the generation models and the device's default model settings.
// Tests seed `state.models` (see modelsData).
import { sendJson } from '../http-util.js';

export function modelsData(state) {
  return (state.models ??= {
    chat: ['qwen-max', 'deepseek-chat'],
    labels: { 'qwen-max': '通义千问 Max' },
    gen: {
      image: [{ id: 'wanx-v2', label: '万相 2' }],
      video: [{ id: 'kling-1' }],
      embedding: [],
      audio: [{ id: 'cosyvoice', label: 'CosyVoice' }],
      realtime_voice: [],
    },
    providerSettings: {},
  });
}

function putProviderSettings(ctx) {
  if (!ctx.json || typeof ctx.json !== 'object' || Array.isArray(ctx.json)) return sendJson(ctx.res, 400, { error: 'settings record required' });
  modelsData(ctx.state).providerSettings = ctx.json;
  sendJson(ctx.res, 200, ctx.json);
}

export const modelRoutes = [
  { method: 'GET', path: '/api/models', handler: (ctx) => sendJson(ctx.res, 200, { models: modelsData(ctx.state).chat, model_labels: modelsData(ctx.state).labels }) },
  { method: 'GET', path: '/api/gen-models', handler: (ctx) => sendJson(ctx.res, 200, modelsData(ctx.state).gen) },
  { method: 'GET', path: '/api/model-provider-settings', handler: (ctx) => sendJson(ctx.res, 200, modelsData(ctx.state).providerSettings) },
  { method: 'PUT', path: '/api/model-provider-settings', handler: putProviderSettings },
];
