// The canvas documents of the device user: list, read, write (title in the query) and delete,
// with per-id failures for tests and a switch that takes the list down.
import { sendJson } from '../http-util.js';

export function defaultCanvasData() {
  return { docs: {}, failingIds: [], listDown: false };
}

const data = (ctx) => (ctx.state.canvas ??= defaultCanvasData());
const idOf = (ctx) => decodeURIComponent(ctx.path.slice('/api/canvas/'.length));

function refusedFor(ctx, id) {
  if (!data(ctx).failingIds.includes(id)) return false;
  sendJson(ctx.res, 500, { error: 'canvas unavailable' });
  return true;
}

export const canvasRoutes = [
  {
    method: 'GET',
    path: '/api/canvas',
    handler: (ctx) => {
      if (data(ctx).listDown) return sendJson(ctx.res, 503, { error: 'device unavailable' });
      sendJson(ctx.res, 200, Object.values(data(ctx).docs).map((doc) => ({ id: doc.id, title: doc.title ?? '' })));
    },
  },
  {
    method: 'GET',
    path: /^\/api\/canvas\/[^/]+$/,
    handler: (ctx) => {
      const id = idOf(ctx);
      if (refusedFor(ctx, id)) return;
      const doc = data(ctx).docs[id];
      if (doc) sendJson(ctx.res, 200, doc);
      else sendJson(ctx.res, 404, { error: 'not found' });
    },
  },
  {
    method: 'PUT',
    path: /^\/api\/canvas\/[^/]+$/,
    handler: (ctx) => {
      const id = idOf(ctx);
      if (refusedFor(ctx, id)) return;
      data(ctx).docs[id] = { ...(ctx.json ?? {}), id };
      sendJson(ctx.res, 200, { ok: true, id });
    },
  },
  {
    method: 'DELETE',
    path: /^\/api\/canvas\/[^/]+$/,
    handler: (ctx) => {
      const id = idOf(ctx);
      if (refusedFor(ctx, id)) return;
      delete data(ctx).docs[id];
      sendJson(ctx.res, 200, { ok: true });
    },
  },
];
