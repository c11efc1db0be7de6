// The account's chat models, the generation models and the device's default model settings.
// Tests seed `state.models` (see modelsData).
import { sendJson } from '../http-util.js';
import { addFile } from './files.js';
import { PNG } from './mediaFixtures.js';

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
    // the device's log of generation calls, newest first
    generationLogs: [],
  });
}

function putProviderSettings(ctx) {
  if (!ctx.json || typeof ctx.json !== 'object' || Array.isArray(ctx.json)) return sendJson(ctx.res, 400, { error: 'settings record required' });
  modelsData(ctx.state).providerSettings = ctx.json;
  sendJson(ctx.res, 200, ctx.json);
}

// Platform generations: each listing moves running ones one step; after `steps` looks the result
// (an image or a video, by the record's type) ends as a stored file, or the record fails with
// `failWith`. Image records also show as cards. Tests read and tune `state.models.generations`.
export function generationsData(state) {
  return (modelsData(state).generations ??= { list: [], steps: 2, failWith: '' });
}

function createGeneration(ctx) {
  const { type, model, prompt, params } = ctx.json ?? {};
  if (typeof type !== 'string' || typeof model !== 'string') return sendJson(ctx.res, 400, { error: 'type and model are required' });
  const data = generationsData(ctx.state);
  const record = { id: `gen-${data.list.length + 1}`, type, model, prompt, params, status: 'running', looks: 0 };
  data.list.push(record);
  sendJson(ctx.res, 200, { id: record.id, status: record.status });
}

function advance(state, record) {
  const data = generationsData(state);
  if (record.status !== 'running' || ++record.looks < data.steps) return;
  if (data.failWith) {
    Object.assign(record, { status: 'failed', error_msg: data.failWith });
    return;
  }
  Object.assign(record, { status: 'success', result: storedResult(state, record) });
}

function storedResult(state, record) {
  if (record.type === 'image') {
    const file = addFile(state, { name: `${record.id}.png`, mime: 'image/png', content: PNG });
    return { image_url: `file:${file.id}`, file_id: file.id };
  }
  const file = addFile(state, { name: `${record.id}.mp4`, mime: 'video/mp4', content: Buffer.from(`video of ${record.prompt ?? ''}`) });
  return { video_url: `file:${file.id}` };
}

// one card per image generation, following its record: pending while it runs
function cardOf(record) {
  const status = record.status === 'running' ? 'pending' : record.status;
  const card = { id: `card-${record.id}`, generation_id: record.id, status };
  if (record.result?.file_id) card.file_id = record.result.file_id;
  if (record.error_msg) card.error_msg = record.error_msg;
  return card;
}

function listGenerationCards(ctx) {
  const images = generationsData(ctx.state).list.filter((r) => r.type === 'image');
  sendJson(ctx.res, 200, { items: images.map(cardOf) });
}

function listGenerations(ctx) {
  const type = ctx.query.get('type');
  const list = generationsData(ctx.state).list.filter((r) => !type || r.type === type);
  list.forEach((record) => advance(ctx.state, record));
  sendJson(ctx.res, 200, { items: list.map(({ looks, ...record }) => record) });
}

export const modelRoutes = [
  { method: 'POST', path: '/api/generations', handler: createGeneration },
  { method: 'GET', path: '/api/generations', handler: listGenerations },
  { method: 'GET', path: '/api/generation-cards', handler: listGenerationCards },
  { method: 'GET', path: '/api/models', handler: (ctx) => sendJson(ctx.res, 200, { models: modelsData(ctx.state).chat, model_labels: modelsData(ctx.state).labels }) },
  { method: 'GET', path: '/api/gen-models', handler: (ctx) => sendJson(ctx.res, 200, modelsData(ctx.state).gen) },
  { method: 'GET', path: '/api/model-provider-settings', handler: (ctx) => sendJson(ctx.res, 200, modelsData(ctx.state).providerSettings) },
  { method: 'PUT', path: '/api/model-provider-settings', handler: putProviderSettings },
  {
    method: 'GET',
    path: '/api/generation-logs',
    handler: (ctx) => {
      const limit = Number(ctx.query.get('limit')) || 200;
      sendJson(ctx.res, 200, { items: modelsData(ctx.state).generationLogs.slice(0, limit) });
    },
  },
];
