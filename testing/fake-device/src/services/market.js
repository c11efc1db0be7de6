// The device's community market as the developer tool sees it, and the object
// storage that its upload URLs point at (served under /oss/ on the same server).
import { sendJson } from '../http-util.js';

// Items keep tags and payload as JSON texts, the way the market lists them.
function toWire(item) {
  const { versions, submitted, updates, ...wire } = item;
  return wire;
}

function findItem(ctx, id) {
  const item = ctx.state.market.items.find((i) => String(i.id) === id);
  if (!item) sendJson(ctx.res, 404, { error: `item ${id} not found` });
  return item;
}

function list(ctx) {
  sendJson(ctx.res, 200, { data: ctx.state.market.items.map(toWire) });
}

function create(ctx) {
  const body = ctx.json ?? {};
  const market = ctx.state.market;
  market.nextId += 1;
  market.items.push({
    id: market.nextId,
    identifier: body.identifier,
    name: body.name,
    description: body.description,
    icon: body.icon,
    category: '',
    homepage: '',
    tags: '[]',
    payload: JSON.stringify(body.payload ?? {}),
    versions: [],
    submitted: false,
    updates: [],
  });
  sendJson(ctx.res, 200, { data: { id: market.nextId } });
}

function update(ctx, id) {
  const item = findItem(ctx, id);
  if (!item) return;
  const body = ctx.json ?? {};
  item.updates.push(body);
  Object.assign(item, {
    name: body.name,
    description: body.description,
    icon: body.icon,
    tags: JSON.stringify(body.tags),
    payload: JSON.stringify(body.payload),
  });
  sendJson(ctx.res, 200, { data: { id: item.id } });
}

function uploadUrl(ctx, id) {
  const item = findItem(ctx, id);
  if (!item) return;
  const { arch, version } = ctx.json ?? {};
  const key = `${item.identifier}-${version}-${arch}-${ctx.state.counter++}.tar.gz`;
  const url = `http://${ctx.headers.host}/oss/${key}`;
  sendJson(ctx.res, 200, {
    data: { upload_url: url, method: 'PUT', content_type: 'application/gzip', object_url: url },
  });
}

function addVersion(ctx, id) {
  const item = findItem(ctx, id);
  if (!item) return;
  item.versions.push(ctx.json);
  sendJson(ctx.res, 200, { data: { ok: true } });
}

function submit(ctx, id) {
  const item = findItem(ctx, id);
  if (!item) return;
  item.submitted = true;
  sendJson(ctx.res, 200, { data: { ok: true } });
}

// `state.ossForbidden` makes the storage refuse every upload with 403
function ossPut(ctx) {
  if (ctx.state.ossForbidden) return sendJson(ctx.res, 403, { error: 'AccessDenied' });
  ctx.state.oss[ctx.path] = { bytes: ctx.body, contentType: ctx.headers['content-type'], size: ctx.body.length };
  sendJson(ctx.res, 200, {});
}

export const marketRoutes = [
  { method: 'GET', path: '/api/market/dev/items', handler: list },
  { method: 'POST', path: '/api/market/dev/items', handler: create },
  { method: 'PUT', path: /^\/api\/market\/dev\/items\/(\d+)$/, handler: update },
  { method: 'POST', path: /^\/api\/market\/dev\/items\/(\d+)\/app\/upload-url$/, handler: uploadUrl },
  { method: 'POST', path: /^\/api\/market\/dev\/items\/(\d+)\/app\/versions$/, handler: addVersion },
  { method: 'POST', path: /^\/api\/market\/dev\/items\/(\d+)\/submit$/, handler: submit },
];

// Object storage needs no device session: the upload URL is the credential.
export const ossRoutes = [{ method: 'PUT', path: /^\/oss(-nocors)?\/.+$/, handler: ossPut, open: true }];
