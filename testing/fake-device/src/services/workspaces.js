// Agent workspaces: the PC ↔ device folder mappings and each one's device folder, held in memory
// as path → { data_b64, mtime } or a folder mark. Tests read and seed `state.workspaces`.
import { sendJson } from '../http-util.js';

export const defaultWorkspaceData = () => ({ list: [], folders: {} });

const data = (ctx) => (ctx.state.workspaces ??= defaultWorkspaceData());
let counter = 0;

const find = (ctx, id) => data(ctx).list.find((w) => w.id === id);
const folderOf = (ctx, id) => (data(ctx).folders[id] ??= {});
const bad = (ctx, message, status = 400) => sendJson(ctx.res, status, { error: { message } });

// the device refuses paths that leave the workspace folder
const safePath = (path) => typeof path === 'string' && path !== '' && !path.startsWith('/') && !path.split('/').some((part) => part === '..' || part === '');

function save(ctx) {
  const record = ctx.json ?? {};
  const id = record.id || `ws-${++counter}`;
  const name = record.name || String(record.local_path ?? '').split(/[\\/]/).filter(Boolean).pop() || id;
  const saved = { ...record, id, name, nas_path: record.nas_path || `/nas/workspaces/${id}` };
  const list = data(ctx).list;
  const at = list.findIndex((w) => w.id === id);
  if (at >= 0) list[at] = saved;
  else list.push(saved);
  sendJson(ctx.res, 200, { workspace: saved });
}

function remove(ctx, id) {
  const list = data(ctx).list;
  const at = list.findIndex((w) => w.id === id);
  if (at < 0) return bad(ctx, '工作区不存在', 404);
  list.splice(at, 1);
  sendJson(ctx.res, 200, { ok: true });
}

function withWorkspace(handler) {
  return (ctx, id) => {
    if (!find(ctx, id)) return bad(ctx, '工作区不存在', 404);
    const path = ctx.json?.path;
    if (handler.length > 2 && !safePath(path)) return bad(ctx, '路径无效');
    return handler(ctx, folderOf(ctx, id), path);
  };
}

const scan = withWorkspace((ctx, folder) =>
  sendJson(ctx.res, 200, {
    entries: Object.entries(folder).map(([path, item]) =>
      item === 'dir' ? { path, is_dir: true, size: 0, mtime: 0 } : { path, is_dir: false, size: Buffer.from(item.data_b64, 'base64').length, mtime: item.mtime },
    ),
  }),
);

const read = withWorkspace((ctx, folder, path) => {
  const item = folder[path];
  if (!item || item === 'dir') return bad(ctx, '文件不存在', 404);
  sendJson(ctx.res, 200, { data_b64: item.data_b64 });
});

const write = withWorkspace((ctx, folder, path) => {
  folder[path] = { data_b64: String(ctx.json.data_b64 ?? ''), mtime: Date.now() };
  sendJson(ctx.res, 200, { ok: true });
});

const removeFile = withWorkspace((ctx, folder, path) => {
  delete folder[path];
  sendJson(ctx.res, 200, { ok: true });
});

const mkdir = withWorkspace((ctx, folder, path) => {
  folder[path] = 'dir';
  sendJson(ctx.res, 200, { ok: true });
});

const synced = withWorkspace((ctx) => sendJson(ctx.res, 200, { ok: true }));

const one = (suffix) => new RegExp(`^/api/workspaces/([^/]+)${suffix}$`);

export const workspaceRoutes = [
  { method: 'GET', path: '/api/workspaces', handler: (ctx) => sendJson(ctx.res, 200, { workspaces: data(ctx).list }) },
  { method: 'POST', path: '/api/workspaces', handler: save },
  { method: 'DELETE', path: one(''), handler: remove },
  { method: 'POST', path: one('/scan'), handler: scan },
  { method: 'POST', path: one('/file/read'), handler: read },
  { method: 'POST', path: one('/file/write'), handler: write },
  { method: 'POST', path: one('/file/delete'), handler: removeFile },
  { method: 'POST', path: one('/mkdir'), handler: mkdir },
  { method: 'POST', path: one('/synced'), handler: synced },
];
