// The Home service's market as the interface's app section reads it: a paged list of app items,
// an item's detail and the install counter. Items live in `state.homeMarket.apps`.
import { sendJson } from '../http-util.js';

/** `count` market apps; the first is `testapp` with a newer version than the installed one. */
export function marketApps(count = 105) {
  const apps = [
    {
      identifier: 'testapp',
      name: '测试应用',
      description: '桥接探针',
      latest_version: '1.1.0',
      kind: 'app',
      payload: JSON.stringify({ entry: '/app/<identifier>/', versions: [{ version: '1.1.0', package_url: 'https://pkg.test/testapp-1.1.0.tgz', sha256: 'aa' }] }),
    },
  ];
  for (let i = 1; i < count; i++) {
    const id = `app-${String(i).padStart(3, '0')}`;
    apps.push({
      identifier: id,
      name: `应用 ${i}`,
      description: `第 ${i} 个应用`,
      latest_version: '1.0.0',
      kind: 'app',
      payload: JSON.stringify({ versions: [{ version: '1.0.0', package_url: `https://pkg.test/${id}.tgz`, sha256: 'bb' }] }),
    });
  }
  return apps;
}

const market = (ctx) => (ctx.state.homeMarket ??= { apps: marketApps(), installs: [] });
const ok = (ctx, data) => sendJson(ctx.res, 200, { code: 0, msg: 'ok', data });

function list(ctx) {
  const q = (ctx.query.get('q') ?? '').toLowerCase();
  const page = Math.max(1, Number(ctx.query.get('page')) || 1);
  const size = Math.max(1, Number(ctx.query.get('size') ?? ctx.query.get('page_size')) || 20);
  const kind = ctx.query.get('kind');
  const items = market(ctx).apps.filter((item) => (!kind || item.kind === kind) && (!q || item.name.toLowerCase().includes(q) || item.identifier.includes(q)));
  ok(ctx, { page, page_size: size, total: items.length, items: items.slice((page - 1) * size, page * size) });
}

function detail(ctx, kind, id) {
  const item = market(ctx).apps.find((entry) => entry.kind === kind && entry.identifier === id);
  if (!item) return sendJson(ctx.res, 200, { code: 40400, msg: '未找到', data: null });
  ok(ctx, item);
}

function countInstall(ctx, kind, id) {
  market(ctx).installs.push(`${kind}/${id}`);
  ok(ctx, null);
}

export const homeMarketRoutes = [
  { method: 'GET', path: '/api/v1/market/list', handler: list },
  { method: 'GET', path: /^\/api\/v1\/market\/item\/([^/]+)\/([^/]+)$/, handler: detail },
  { method: 'POST', path: /^\/api\/v1\/market\/item\/([^/]+)\/([^/]+)\/install$/, handler: countInstall },
];
