// The device's file store: multipart uploads, listing, rename, delete, parsing and the retrieval
// switch. Tests seed `state.files` (see filesData) and may name files whose upload fails.
import { sendJson, sendText } from '../http-util.js';
import { LASTFRAME_PNG, PNG } from './mediaFixtures.js';

const PARSABLE = /\.(txt|docx|xlsx)$/i;

export function filesData(state) {
  return (state.files ??= { list: [], libraries: [], nextId: 0, failNames: [] });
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

// Uploads arrive streamed (see server.js): the file's bytes are counted, and kept when small.
// `failNames` and `failAt` (1-based upload numbers) make uploads fail; `delayMs` answers slowly.
async function upload(ctx) {
  const data = filesData(ctx.state);
  const { fields = {}, files = [] } = ctx.multipart ?? {};
  const part = files.find((p) => p.name === 'file');
  data.uploads = (data.uploads ?? 0) + 1;
  if (data.delayMs) await new Promise((resolve) => setTimeout(resolve, data.delayMs));
  if (!part) return sendJson(ctx.res, 400, { error: 'file is required' });
  const name = part.filename ?? 'file';
  if (data.failNames.includes(name) || (data.failAt ?? []).includes(data.uploads)) {
    return sendJson(ctx.res, 500, { error: `存储失败: ${name}` });
  }
  const file = addFile(ctx.state, {
    name,
    mime: part.contentType || 'application/octet-stream',
    size: part.size,
    folder_id: fields.folder_id ?? null,
    lib_id: fields.lib_id ?? null,
    content: part.data ?? undefined,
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
  // asset metadata: title, tags and source are kept and listed
  if (typeof ctx.json?.title === 'string') file.title = ctx.json.title;
  if (Array.isArray(ctx.json?.tags)) file.tags = ctx.json.tags.filter((t) => typeof t === 'string');
  if (typeof ctx.json?.source === 'string') file.source = ctx.json.source;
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

// A file with `failStream` refuses what a media element sends (no Authorization header), so a
// player has to fall back to fetching the bytes with the device's headers.
const raw = withFile((ctx, file) => {
  if (file.failStream && !ctx.headers.authorization) return sendJson(ctx.res, 503, { error: 'stream unavailable' });
  sendText(ctx.res, 200, file.content ?? Buffer.alloc(0), { 'Content-Type': file.mime });
});

// A 1×1 PNG stands in for every video poster; thumbnails exist only where a test sets `thumb`.

const thumb = withFile((ctx, file) =>
  file.thumb ? sendText(ctx.res, 200, PNG, { 'Content-Type': 'image/png' }) : sendJson(ctx.res, 404, { error: 'no thumbnail' }),
);

const poster = withFile((ctx) => sendText(ctx.res, 200, PNG, { 'Content-Type': 'image/png' }));

// A video's last frame is a 64 × 36 PNG; other files, or a video with `noLastframe`, have none.
const lastframe = withFile((ctx, file) =>
  String(file.mime).startsWith('video/') && !file.noLastframe
    ? sendText(ctx.res, 200, LASTFRAME_PNG, { 'Content-Type': 'image/png' })
    : sendJson(ctx.res, 404, { error: 'no last frame' }),
);

const one = withFile((ctx, file) => sendJson(ctx.res, 200, publicFile(file)));

// File libraries (the device calls them knowledge bases).
export function addFileLibrary(state, fields) {
  const data = filesData(state);
  const library = { id: `lib-${++data.nextId}`, name: '', description: '', ...fields };
  (data.libraries ??= []).push(library);
  return library;
}

function createLibrary(ctx) {
  const { name, description } = ctx.json ?? {};
  if (typeof name !== 'string' || !name.trim()) return sendJson(ctx.res, 400, { error: 'name is required' });
  sendJson(ctx.res, 200, addFileLibrary(ctx.state, { name, ...(typeof description === 'string' ? { description } : {}) }));
}

function withLibrary(handler) {
  return (ctx, id) => {
    const library = (filesData(ctx.state).libraries ?? []).find((l) => l.id === id);
    if (!library) return sendJson(ctx.res, 404, { error: 'library not found' });
    return handler(ctx, library);
  };
}

const renameLibrary = withLibrary((ctx, library) => {
  if (typeof ctx.json?.name === 'string') library.name = ctx.json.name;
  sendJson(ctx.res, 200, library);
});

const deleteLibrary = withLibrary((ctx, library) => {
  const data = filesData(ctx.state);
  data.libraries = data.libraries.filter((l) => l !== library);
  for (const file of data.list) if (file.lib_id === library.id) file.lib_id = null;
  sendJson(ctx.res, 200, { ok: true });
});

const attach = withLibrary((ctx, library) => {
  const ids = Array.isArray(ctx.json?.file_ids) ? ctx.json.file_ids : [];
  for (const file of filesData(ctx.state).list) if (ids.includes(file.id)) file.lib_id = library.id;
  sendJson(ctx.res, 200, { ok: true });
});

// The device joins stored clips in order into a new file. Here the new file's bytes are the inputs'
// bytes one after another; subtitles are burnt unless a test sets `burnsSubtitles: false` (an older
// device). Each call is recorded in `concats` for tests to read.
function concatVideos(ctx) {
  const data = filesData(ctx.state);
  const { file_ids: ids, name, subtitle_srt: srt } = ctx.json ?? {};
  if (!Array.isArray(ids) || ids.length < 2) return sendJson(ctx.res, 400, { error: 'file_ids (at least 2) is required' });
  const clips = ids.map((id) => data.list.find((f) => f.id === id));
  if (clips.some((f) => !f)) return sendJson(ctx.res, 404, { error: 'file not found' });
  (data.concats ??= []).push({ file_ids: ids, name, subtitle_srt: srt });
  if (data.failConcat) return sendJson(ctx.res, 500, { error: data.failConcat });
  const subtitled = typeof srt === 'string' && srt !== '' && data.burnsSubtitles !== false;
  const content = Buffer.concat(clips.map((f) => (Buffer.isBuffer(f.content) ? f.content : Buffer.from(f.content ?? ''))));
  const file = addFile(ctx.state, { name: typeof name === 'string' && name ? name : '合并视频.mp4', mime: 'video/mp4', size: content.length, content });
  sendJson(ctx.res, 200, { file: `file:${file.id}`, subtitled });
}

export const fileRoutes = [
  { method: 'POST', path: '/api/video/concat', handler: concatVideos },
  { method: 'GET', path: '/api/knowledge-bases', handler: (ctx) => sendJson(ctx.res, 200, filesData(ctx.state).libraries ?? []) },
  { method: 'POST', path: '/api/knowledge-bases', handler: createLibrary },
  { method: 'PUT', path: /^\/api\/knowledge-bases\/([^/]+)$/, handler: renameLibrary },
  { method: 'DELETE', path: /^\/api\/knowledge-bases\/([^/]+)$/, handler: deleteLibrary },
  { method: 'POST', path: /^\/api\/knowledge-bases\/([^/]+)\/files$/, handler: attach },
  { method: 'POST', path: '/api/files', handler: upload },
  { method: 'GET', path: '/api/files', handler: list },
  { method: 'GET', path: /^\/api\/files\/([^/]+)$/, handler: one },
  { method: 'PUT', path: /^\/api\/files\/([^/]+)$/, handler: update },
  { method: 'DELETE', path: /^\/api\/files\/([^/]+)$/, handler: remove },
  { method: 'POST', path: /^\/api\/files\/([^/]+)\/chunk$/, handler: chunk },
  { method: 'POST', path: /^\/api\/files\/([^/]+)\/search-enabled$/, handler: searchEnabled },
  // Media addresses go straight into <img>, <video> and <audio>, which send no Authorization
  // header: the device answers them without one (through the relay the hub token rides as `mc`).
  // Refusing them would answer a picture load with JSON, which the browser blocks.
  { method: 'GET', path: /^\/api\/files\/([^/]+)\/raw$/, handler: raw, open: true },
  { method: 'GET', path: /^\/api\/files\/([^/]+)\/thumb$/, handler: thumb, open: true },
  { method: 'GET', path: /^\/api\/files\/([^/]+)\/poster$/, handler: poster, open: true },
  { method: 'GET', path: /^\/api\/files\/([^/]+)\/lastframe$/, handler: lastframe, open: true },
];
