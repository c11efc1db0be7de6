// Knowledge libraries: libraries, their folder trees and folder contents (files come from the
// file store by `folder_id`). Tests seed `state.knowledge` (see knowledgeData).
import { randomBytes } from 'node:crypto';
import { sendJson } from '../http-util.js';
import { filesData, publicFile } from './files.js';

export function knowledgeData(state) {
  return (state.knowledge ??= { libraries: [], folders: {}, settings: {}, hits: {}, chunks: {}, annotations: [], keys: [], grants: [], nextId: 0 });
}

const nextId = (state, prefix) => `${prefix}-${++knowledgeData(state).nextId}`;

/** A library with its root folder. */
export function addLibrary(state, fields) {
  const data = knowledgeData(state);
  const library = { id: nextId(state, 'kb'), file_count: 0, updated_at: new Date().toISOString(), ...fields };
  data.libraries.push(library);
  data.folders[library.id] = [{ id: nextId(state, 'folder'), name: library.name, parent_id: '', is_root: true, depth: 0 }];
  return library;
}

export function addFolder(state, libId, parentId, name) {
  const folders = knowledgeData(state).folders[libId];
  const parent = folders.find((f) => f.id === parentId);
  const folder = { id: nextId(state, 'folder'), name, parent_id: parentId, depth: (parent?.depth ?? 0) + 1 };
  folders.push(folder);
  return folder;
}

function withLibrary(handler) {
  return (ctx, libId, ...rest) => {
    const library = knowledgeData(ctx.state).libraries.find((l) => l.id === libId);
    if (!library) return sendJson(ctx.res, 404, { error: 'library not found' });
    return handler(ctx, library, ...rest);
  };
}

const libraryFiles = (state, libId) => {
  const ids = new Set(knowledgeData(state).folders[libId].map((f) => f.id));
  return filesData(state).list.filter((f) => ids.has(f.folder_id));
};

function listLibraries(ctx) {
  const { libraries } = knowledgeData(ctx.state);
  sendJson(ctx.res, 200, libraries.map((l) => ({ ...l, file_count: libraryFiles(ctx.state, l.id).length || l.file_count })));
}

function createLibrary(ctx) {
  const name = typeof ctx.json?.name === 'string' ? ctx.json.name.trim() : '';
  if (!name) return sendJson(ctx.res, 400, { error: 'name is required' });
  sendJson(ctx.res, 200, addLibrary(ctx.state, { name }));
}

const listFolders = withLibrary((ctx, library) => sendJson(ctx.res, 200, knowledgeData(ctx.state).folders[library.id]));

const createFolder = withLibrary((ctx, library) => {
  const { parent_id: parentId, name } = ctx.json ?? {};
  const folders = knowledgeData(ctx.state).folders[library.id];
  if (!folders.some((f) => f.id === parentId)) return sendJson(ctx.res, 400, { error: 'parent folder not found' });
  if (typeof name !== 'string' || !name.trim()) return sendJson(ctx.res, 400, { error: 'name is required' });
  sendJson(ctx.res, 200, addFolder(ctx.state, library.id, parentId, name.trim()));
});

const contents = withLibrary((ctx, library, folderId) => {
  const folders = knowledgeData(ctx.state).folders[library.id];
  const folder = folders.find((f) => f.id === folderId);
  if (!folder) return sendJson(ctx.res, 404, { error: 'folder not found' });
  sendJson(ctx.res, 200, {
    folder,
    folders: folders.filter((f) => f.parent_id === folderId),
    files: filesData(ctx.state).list.filter((f) => f.folder_id === folderId).map(publicFile),
  });
});

const getSettings = withLibrary((ctx, library) =>
  sendJson(ctx.res, 200, knowledgeData(ctx.state).settings[library.id] ?? { name: library.name }),
);

// Keeps what it is given, as the device does, and answers with it.
const putSettings = withLibrary((ctx, library) => {
  if (!ctx.json || typeof ctx.json !== 'object') return sendJson(ctx.res, 400, { error: 'settings record required' });
  knowledgeData(ctx.state).settings[library.id] = ctx.json;
  sendJson(ctx.res, 200, ctx.json);
});

// The seeded hits of the library at or above the threshold, best first, at most `limit`.
const search = withLibrary((ctx, library) => {
  const { query, limit = 10, similarity_threshold: threshold = 0 } = ctx.json ?? {};
  if (typeof query !== 'string' || !query.trim()) return sendJson(ctx.res, 400, { error: 'query is required' });
  const hits = (knowledgeData(ctx.state).hits[library.id] ?? [])
    .filter((hit) => hit.similarity >= threshold)
    .sort((a, b) => b.similarity - a.similarity)
    .slice(0, limit);
  sendJson(ctx.res, 200, hits);
});

// Chunks are seeded per file id; the status is the file's vector status.
const chunks = withLibrary((ctx, _library, fileId) => {
  const file = filesData(ctx.state).list.find((f) => f.id === fileId);
  if (!file) return sendJson(ctx.res, 404, { error: 'file not found' });
  sendJson(ctx.res, 200, { status: file.vector_status ?? '', chunks: knowledgeData(ctx.state).chunks[fileId] ?? [] });
});

const annotate = withLibrary((ctx, library, fileId) => {
  const { indexes, enabled, add_tags: add, remove_tags: remove } = ctx.json ?? {};
  if (!Array.isArray(indexes)) return sendJson(ctx.res, 400, { error: 'indexes required' });
  const data = knowledgeData(ctx.state);
  data.annotations.push({ libId: library.id, fileId, ...ctx.json });
  for (const chunk of data.chunks[fileId] ?? []) {
    if (!indexes.includes(chunk.index)) continue;
    if (typeof enabled === 'boolean') chunk.enabled = enabled;
    if (Array.isArray(add)) chunk.tags = [...new Set([...(chunk.tags ?? []), ...add])];
    if (Array.isArray(remove)) chunk.tags = (chunk.tags ?? []).filter((t) => !remove.includes(t));
  }
  sendJson(ctx.res, 200, { ok: true });
});

// Developer keys: the full secret is in the creation reply only, never in the list.
function createKey(ctx) {
  const label = typeof ctx.json?.label === 'string' ? ctx.json.label : '';
  if (!label) return sendJson(ctx.res, 400, { error: 'label is required' });
  const key = { id: nextId(ctx.state, 'key'), label, prefix: 'qmk_', created_at: new Date().toISOString() };
  knowledgeData(ctx.state).keys.push(key);
  sendJson(ctx.res, 200, { ...key, secret: `qmk_${randomBytes(16).toString('hex')}` });
}

function deleteKey(ctx, id) {
  const data = knowledgeData(ctx.state);
  if (!data.keys.some((k) => k.id === id)) return sendJson(ctx.res, 404, { error: 'key not found' });
  data.keys = data.keys.filter((k) => k.id !== id);
  sendJson(ctx.res, 200, { ok: true });
}

function saveGrant(ctx, appId) {
  const { access_mode: mode, permissions, knowledge_base_ids: ids } = ctx.json ?? {};
  if (!['all', 'selected'].includes(mode) || !Array.isArray(ids)) return sendJson(ctx.res, 400, { error: 'invalid grant' });
  const data = knowledgeData(ctx.state);
  const grant = { app_id: appId, access_mode: mode, permissions, knowledge_base_ids: mode === 'all' ? [] : ids };
  data.grants = [...data.grants.filter((g) => g.app_id !== appId), grant];
  sendJson(ctx.res, 200, grant);
}

const LIB = '/api/knowledge-libraries/([^/]+)';

export const knowledgeRoutes = [
  { method: 'GET', path: '/api/developer-keys', handler: (ctx) => sendJson(ctx.res, 200, knowledgeData(ctx.state).keys) },
  { method: 'POST', path: '/api/developer-keys', handler: createKey },
  { method: 'DELETE', path: /^\/api\/developer-keys\/([^/]+)$/, handler: deleteKey },
  { method: 'GET', path: '/api/knowledge/app-grants', handler: (ctx) => sendJson(ctx.res, 200, knowledgeData(ctx.state).grants) },
  { method: 'PUT', path: /^\/api\/knowledge\/app-grants\/([^/]+)$/, handler: saveGrant },
  { method: 'GET', path: '/api/knowledge-libraries', handler: listLibraries },
  { method: 'POST', path: '/api/knowledge-libraries', handler: createLibrary },
  { method: 'GET', path: new RegExp(`^${LIB}/folders$`), handler: listFolders },
  { method: 'POST', path: new RegExp(`^${LIB}/folders$`), handler: createFolder },
  { method: 'GET', path: new RegExp(`^${LIB}/folders/([^/]+)/contents$`), handler: contents },
  { method: 'GET', path: new RegExp(`^${LIB}/settings$`), handler: getSettings },
  { method: 'PUT', path: new RegExp(`^${LIB}/settings$`), handler: putSettings },
  { method: 'POST', path: new RegExp(`^${LIB}/search$`), handler: search },
  { method: 'GET', path: new RegExp(`^${LIB}/files/([^/]+)/chunks$`), handler: chunks },
  { method: 'PUT', path: new RegExp(`^${LIB}/files/([^/]+)/chunks/annotations$`), handler: annotate },
];
