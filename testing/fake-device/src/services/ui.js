// What the web interface's shell reads from the device and the Home service: the signed-in user,
// agents, sessions, topics, stats, installed apps, usage events and the brand manifest.
import { sendJson } from '../http-util.js';

// The interface's shell data; tests replace parts through `state.ui` (see defaultUiData).
export function defaultUiData() {
  return {
    user: { id: 1, username: 'admin', display_name: '管理员' },
    agents: [
      { id: 'boss', name: '主管', role: 'master', tags: { category: 'digital-employee' } },
      { id: 'image-designer', name: '图片设计师', tags: { category: 'digital-employee' } },
    ],
    sessions: [],
    topics: [],
    stats: { agents: 2, topics: 12, messages: 3456 },
    installedApps: [],
    brand: { code: 'quillmar', layoutVariant: 'classic', name: 'Quillmar AI' },
  };
}

export const uiData = (state) => (state.ui ??= defaultUiData());

const ui = (ctx) => uiData(ctx.state);

const reply = (pick) => (ctx) => sendJson(ctx.res, 200, pick(ui(ctx), ctx));

function topic(ctx, id) {
  const found = ui(ctx).topics.find((t) => t.id === id);
  if (!found) return sendJson(ctx.res, 404, { error: 'topic not found' });
  sendJson(ctx.res, 200, found);
}

function manifest(ctx) {
  const brand = ui(ctx).brand;
  const code = ctx.query.get('code') ?? '';
  if (brand.code !== code) return sendJson(ctx.res, 200, { code: 40400, msg: '未找到品牌', data: null });
  sendJson(ctx.res, 200, { code: 0, msg: 'ok', data: brand });
}

export const uiDeviceRoutes = [
  { method: 'GET', path: '/healthz', handler: reply(() => ({ ok: true })), open: true },
  { method: 'GET', path: '/api/auth/me', handler: reply((d) => ({ user: d.user })) },
  { method: 'GET', path: '/api/agents', handler: reply((d) => d.agents) },
  { method: 'POST', path: '/api/agents/bootstrap-defaults', handler: reply(() => ({ ok: true })) },
  { method: 'GET', path: '/api/sessions', handler: reply((d, ctx) => d.sessions.filter((s) => !ctx.query.get('agent_id') || s.agent_id === ctx.query.get('agent_id'))) },
  { method: 'GET', path: '/api/topics', handler: reply((d, ctx) => d.topics.filter((t) => !ctx.query.get('session_id') || t.session_id === ctx.query.get('session_id'))) },
  { method: 'GET', path: /^\/api\/topics\/([^/]+)$/, handler: topic },
  { method: 'GET', path: '/api/stats', handler: reply((d) => d.stats) },
  { method: 'GET', path: '/api/apps/installed', handler: reply((d) => d.installedApps) },
  // usage batches are kept in the request log, where tests read them
  { method: 'POST', path: '/api/events', handler: reply(() => ({ ok: true })) },
];

// The template cover store answers a few covers; every other file is missing, as a broken link would be.
export const TEMPLATE_COVERS = ['new-product-poster.jpg', 'product-main-image.jpg', 'combo-new-product.jpg', 'qw-1.jpg'];
const COVER_PICTURE = '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30" fill="#7dd3fc"/></svg>';

function templateCover(ctx, file) {
  if (!TEMPLATE_COVERS.includes(decodeURIComponent(file))) return sendJson(ctx.res, 404, { error: 'no such cover' });
  ctx.res.writeHead(200, { 'Content-Type': 'image/svg+xml', 'Access-Control-Allow-Origin': '*' });
  ctx.res.end(COVER_PICTURE);
}

export const uiHomeRoutes = [
  { method: 'GET', path: '/api/v1/oem/manifest', handler: manifest },
  { method: 'GET', path: /^\/quillmar\/client-assets\/templates\/([^/]+)$/, handler: templateCover },
];
