// Documents (pages) with versions, kept in `state.documents` (see documentsData).
import { sendJson } from '../http-util.js';

export function documentsData(state) {
  return (state.documents ??= { pages: [], versions: {}, nextId: 0 });
}

const nextId = (state, prefix) => `${prefix}-${++documentsData(state).nextId}`;

export function addPage(state, fields) {
  const page = { id: nextId(state, 'page'), title: '', content: '<p></p>', updated_at: new Date().toISOString(), vector_status: '', ...fields };
  documentsData(state).pages.push(page);
  return page;
}

export function addVersion(state, pageId, source, fields = {}) {
  const page = documentsData(state).pages.find((p) => p.id === pageId);
  const version = { id: nextId(state, 'ver'), created_at: new Date().toISOString(), source, title: page?.title, content: page?.content, ...fields };
  (documentsData(state).versions[pageId] ??= []).unshift(version);
  return version;
}

function withPage(handler) {
  return (ctx, id, ...rest) => {
    const page = documentsData(ctx.state).pages.find((p) => p.id === id);
    if (!page) return sendJson(ctx.res, 404, { error: 'page not found' });
    return handler(ctx, page, ...rest);
  };
}

function create(ctx) {
  const { title = '', content = '' } = ctx.json ?? {};
  sendJson(ctx.res, 200, addPage(ctx.state, { title, content }));
}

const update = withPage((ctx, page) => {
  const { title, content } = ctx.json ?? {};
  if (typeof title === 'string') page.title = title;
  if (typeof content === 'string') page.content = content;
  page.updated_at = new Date().toISOString();
  sendJson(ctx.res, 200, page);
});

function remove(ctx, id) {
  const data = documentsData(ctx.state);
  if (!data.pages.some((p) => p.id === id)) return sendJson(ctx.res, 404, { error: 'page not found' });
  data.pages = data.pages.filter((p) => p.id !== id);
  sendJson(ctx.res, 200, { ok: true });
}

const versions = withPage((ctx, page) =>
  sendJson(ctx.res, 200, (documentsData(ctx.state).versions[page.id] ?? []).map(({ title, content, ...v }) => v)),
);

const snapshot = withPage((ctx, page) => sendJson(ctx.res, 200, addVersion(ctx.state, page.id, 'manual')));

const restore = withPage((ctx, page, versionId) => {
  const version = (documentsData(ctx.state).versions[page.id] ?? []).find((v) => v.id === versionId);
  if (!version) return sendJson(ctx.res, 404, { error: 'version not found' });
  Object.assign(page, { title: version.title, content: version.content, updated_at: new Date().toISOString() });
  addVersion(ctx.state, page.id, 'restore');
  sendJson(ctx.res, 200, page);
});

export const documentRoutes = [
  { method: 'GET', path: '/api/pages', handler: (ctx) => sendJson(ctx.res, 200, documentsData(ctx.state).pages.map(({ content, ...p }) => p)) },
  { method: 'POST', path: '/api/pages', handler: create },
  { method: 'GET', path: /^\/api\/pages\/([^/]+)$/, handler: withPage((ctx, page) => sendJson(ctx.res, 200, page)) },
  { method: 'PUT', path: /^\/api\/pages\/([^/]+)$/, handler: update },
  { method: 'DELETE', path: /^\/api\/pages\/([^/]+)$/, handler: remove },
  { method: 'GET', path: /^\/api\/pages\/([^/]+)\/versions$/, handler: versions },
  { method: 'POST', path: /^\/api\/pages\/([^/]+)\/versions$/, handler: snapshot },
  { method: 'POST', path: /^\/api\/pages\/([^/]+)\/restore\/([^/]+)$/, handler: restore },
];
