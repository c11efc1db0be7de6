// The device's file store: multipart uploads, listing, rename, delete, parsing and the retrieval
// switch. Tests seed `state.files` (see filesData) and may name files whose upload fails.
import { sendJson, sendText } from '../http-util.js';
import { boundaryOf, parseMultipart } from '../multipart.js';

const PARSABLE = /\.(txt|docx|xlsx)$/i;

export function filesData(state) {
  return (state.files ??= { list: [], nextId: 0, failNames: [] });
}

/** A file record as the device stores it; `content` is kept apart from the replies. */
export function addFile(state, fields) {
  const data = filesData(state);
  const now = new Date().toISOString();
  const file = {
    id: `file-${++data.nextId}`,
    mime: 'text/plain',
    size: 0,
    created_at: now,
    updated_at: now,
    chunks: 0,
    chunk_status: '',
    vector_status: '',
    ...fields,
  };
  data.list.push(file);
  return file;
}

export const publicFile = ({ content, ...file }) => file;

const findFile = (ctx, id) => filesData(ctx.state).list.find((f) => f.id === id);

function withFile(handler) {
  return (ctx, id) => {
    const file = findFile(ctx, id);
    if (!file) return sendJson(ctx.res, 404, { error: 'file not found' });
    return handler(ctx, file);
  };
}

function upload(ctx) {
  const boundary = boundaryOf(ctx.headers['content-type']);
  const parts = boundary ? parseMultipart(ctx.body, boundary) : [];
  const filePart = parts.find((p) => p.name === 'file');
  if (!filePart) return sendJson(ctx.res, 400, { error: 'file is required' });
  const field = (name) => parts.find((p) => p.name === name)?.data.toString('utf8');
  const name = filePart.filename ?? 'file';
  if (filesData(ctx.state).failNames.includes(name)) return sendJson(ctx.res, 500, { error: `存储失败: ${name}` });
  const file = addFile(ctx.state, {
    name,
    mime: filePart.contentType || 'application/octet-stream',
    size: filePart.data.length,
    folder_id: field('folder_id') ?? null,
    lib_id: field('lib_id') ?? null,
    content: filePart.data,
  });
  sendJson(ctx.res, 200, publicFile(file));
}

function list(ctx) {
  const libId = ctx.query.get('lib_id');
  const folderId = ctx.query.get('folder_id');
  const files = filesData(ctx.state).list.filter((f) => (!libId || f.lib_id === libId) && (!folderId || f.folder_id === folderId));
  sendJson(ctx.res, 200, files.map(publicFile));
}

// Parsing finishes at once here: supported files get chunks, others are marked unsupported.
const chunk = withFile((ctx, file) => {
  if (PARSABLE.test(file.name)) Object.assign(file, { chunk_status: 'success', vector_status: 'success', chunks: file.chunks || 3 });
  else file.chunk_status = 'unsupported';
  sendJson(ctx.res, 200, { ok: true });
});

const searchEnabled = withFile((ctx, file) => {
  file.vector_status = ctx.json?.enabled ? 'success' : 'disabled';
  sendJson(ctx.res, 200, { ok: true });
});

const update = withFile((ctx, file) => {
  if (typeof ctx.json?.name === 'string') file.name = ctx.json.name;
  file.updated_at = new Date().toISOString();
  sendJson(ctx.res, 200, publicFile(file));
});

function remove(ctx, id) {
  const data = filesData(ctx.state);
  const before = data.list.length;
  data.list = data.list.filter((f) => f.id !== id);
  if (data.list.length === before) return sendJson(ctx.res, 404, { error: 'file not found' });
  sendJson(ctx.res, 200, { ok: true });
}

const raw = withFile((ctx, file) => sendText(ctx.res, 200, file.content ?? Buffer.alloc(0), { 'Content-Type': file.mime }));

const one = withFile((ctx, file) => sendJson(ctx.res, 200, publicFile(file)));

export const fileRoutes = [
  { method: 'POST', path: '/api/files', handler: upload },
  { method: 'GET', path: '/api/files', handler: list },
  { method: 'GET', path: /^\/api\/files\/([^/]+)$/, handler: one },
  { method: 'PUT', path: /^\/api\/files\/([^/]+)$/, handler: update },
  { method: 'DELETE', path: /^\/api\/files\/([^/]+)$/, handler: remove },
  { method: 'POST', path: /^\/api\/files\/([^/]+)\/chunk$/, handler: chunk },
  { method: 'POST', path: /^\/api\/files\/([^/]+)\/search-enabled$/, handler: searchEnabled },
  { method: 'GET', path: /^\/api\/files\/([^/]+)\/raw$/, handler: raw },
];
