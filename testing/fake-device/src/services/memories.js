// The device's memories: list by category, journal, settings with a failure switch, edit and forget.
// Tests replace parts through `memoryData(state)`; `editStatus` and `settingsFail` script failures.
import { sendJson } from '../http-util.js';

export function defaultMemoryData() {
  return {
    memories: [
      { id: 'm1', category: 'preference', title: '语气', content: '文案要亲切，少用感叹号', subject: '外卖', created_at: '2024-06-01T02:00:00Z', updated_at: '2024-06-10T02:00:00Z', source_kind: 'boss_said' },
      { id: 'm2', category: 'context', title: '', content: '六月在筹备新品发布', created_at: '2024-06-03T02:00:00Z', updated_at: '2024-06-03T02:00:00Z', source_kind: 'review', evidence: 'boss_picked', source_topic_title: '新品发布会筹备' },
    ],
    journal: [{ op: 'add', category: 'preference', title: '语气', after: '文案要亲切，少用感叹号', created_at: '2024-06-10T02:00:00Z', source_kind: 'boss_said' }],
    settings: { auto_review: true },
    settingsFail: false,
    editStatus: 200,
    calls: [],
  };
}

export const memoryData = (state) => (state.memoryArea ??= defaultMemoryData());
const data = (ctx) => memoryData(ctx.state);

function list(ctx) {
  const category = ctx.query.get('category');
  sendJson(ctx.res, 200, data(ctx).memories.filter((memory) => !category || memory.category === category));
}

function journal(ctx) {
  const limit = Number(ctx.query.get('limit') || 20);
  sendJson(ctx.res, 200, data(ctx).journal.slice(0, limit));
}

function putSettings(ctx) {
  const store = data(ctx);
  store.calls.push({ name: 'settings', body: ctx.json });
  if (store.settingsFail) return sendJson(ctx.res, 503, { error: 'memory service unavailable' });
  store.settings = { ...store.settings, ...ctx.json };
  sendJson(ctx.res, 200, store.settings);
}

function edit(ctx, id) {
  const store = data(ctx);
  store.calls.push({ name: 'edit', id, body: ctx.json });
  if (store.editStatus === 400) return sendJson(ctx.res, 400, { error: '内容不能超过 200 字' });
  if (store.editStatus !== 200) return sendJson(ctx.res, store.editStatus, { error: 'internal error' });
  const memory = store.memories.find((entry) => entry.id === id);
  if (!memory) return sendJson(ctx.res, 404, { error: 'memory not found' });
  memory.content = ctx.json?.content ?? memory.content;
  sendJson(ctx.res, 200, memory);
}

function forget(ctx, id) {
  const store = data(ctx);
  store.calls.push({ name: 'delete', id });
  store.memories = store.memories.filter((entry) => entry.id !== id);
  sendJson(ctx.res, 200, { ok: true });
}

export const memoryRoutes = [
  { method: 'GET', path: '/api/memories', handler: list },
  { method: 'GET', path: '/api/memories/journal', handler: journal },
  { method: 'GET', path: '/api/memories/settings', handler: (ctx) => sendJson(ctx.res, 200, data(ctx).settings) },
  { method: 'PUT', path: '/api/memories/settings', handler: putSettings },
  { method: 'PUT', path: /^\/api\/memories\/([^/]+)$/, handler: edit },
  { method: 'DELETE', path: /^\/api\/memories\/([^/]+)$/, handler: forget },
];
