// Device-side settings records and the MCP services the skill manager connects; writes are kept in
// the request log, where tests read them.
import { sendJson } from '../http-util.js';

/** Connected MCP services and the registry; tests replace parts through `state.mcp`. */
export function defaultMcpData() {
  return {
    servers: [
      {
        id: 'mcp-docs',
        name: '文档检索',
        url: 'https://docs.mcp.test/mcp',
        icon: '📖',
        transport: 'http',
        enabled: true,
        status: 'connected',
        tools: [
          { name: 'search_docs', description: '检索文档' },
          { name: 'read_page', description: '读取页面', permission: 'needs_approval' },
        ],
      },
      { id: 'mcp-owned', name: '专家自带服务', url: 'https://owned.mcp.test/mcp', owner_agent_id: 'image-designer', status: 'connected', tools: [] },
    ],
    registry: [],
    // a name whose connection the fake refuses with an `error` reply
    refuse: '',
  };
}

const mcp = (ctx) => (ctx.state.mcp ??= defaultMcpData());
let counter = 0;

function addServer(ctx) {
  const body = ctx.json ?? {};
  if (body.name && body.name === mcp(ctx).refuse) return sendJson(ctx.res, 200, { error: '握手超时' });
  const server = { ...body, id: `mcp-${++counter}`, enabled: true, status: 'connected', tools: [{ name: 'ping' }] };
  delete server.credential;
  delete server.headers;
  mcp(ctx).servers.push(server);
  sendJson(ctx.res, 200, server);
}

const serverOf = (ctx, id) => mcp(ctx).servers.find((server) => server.id === id);

function patchServer(ctx, id) {
  const server = serverOf(ctx, id);
  if (!server) return sendJson(ctx.res, 404, { error: { message: '服务不存在' } });
  if (typeof ctx.json?.enabled === 'boolean') server.enabled = ctx.json.enabled;
  sendJson(ctx.res, 200, server);
}

function removeServer(ctx, id) {
  const data = mcp(ctx);
  data.servers = data.servers.filter((server) => server.id !== id);
  sendJson(ctx.res, 200, { ok: true });
}

function setPermission(ctx, id, tool) {
  const found = serverOf(ctx, id)?.tools?.find((entry) => entry.name === decodeURIComponent(tool));
  if (!found) return sendJson(ctx.res, 404, { error: { message: '工具不存在' } });
  found.permission = ctx.json?.permission;
  sendJson(ctx.res, 200, found);
}

export const settingsRoutes = [
  { method: 'PUT', path: '/api/settings', handler: (ctx) => sendJson(ctx.res, 200, { ok: true }) },
  { method: 'GET', path: '/api/mcp/servers', handler: (ctx) => sendJson(ctx.res, 200, { servers: mcp(ctx).servers }) },
  { method: 'POST', path: '/api/mcp/servers', handler: addServer },
  { method: 'GET', path: '/api/mcp/registry', handler: (ctx) => sendJson(ctx.res, 200, { entries: mcp(ctx).registry }) },
  { method: 'PATCH', path: /^\/api\/mcp\/servers\/([^/]+)$/, handler: patchServer },
  { method: 'DELETE', path: /^\/api\/mcp\/servers\/([^/]+)$/, handler: removeServer },
  { method: 'POST', path: /^\/api\/mcp\/servers\/([^/]+)\/refresh$/, handler: (ctx, id) => sendJson(ctx.res, 200, serverOf(ctx, id) ?? {}) },
  { method: 'PATCH', path: /^\/api\/mcp\/servers\/([^/]+)\/tools\/([^/]+)$/, handler: setPermission },
];
