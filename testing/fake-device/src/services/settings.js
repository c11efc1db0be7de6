// Device-side settings records and the MCP services the skill manager connects; writes are kept in
// the request log, where tests read them.
import { sendJson } from '../http-util.js';
import { defaultAppsData } from './apps.js';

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

// installed skills join the server skill list that `/api/skills` answers
const serverSkills = (ctx) => (ctx.state.appsArea ??= defaultAppsData()).skills;
const skillDefs = (ctx) => (ctx.state.skillDefs ??= { script: [], prompt: [] });

function addSkill(kind) {
  return (ctx) => {
    const body = ctx.json ?? {};
    if (typeof body.id !== 'string' || !body.id) return sendJson(ctx.res, 400, { error: { message: '缺少 id' } });
    const id = `${kind}:${body.id}`;
    const defs = skillDefs(ctx)[kind];
    const at = defs.findIndex((def) => def.id === body.id);
    if (at >= 0) defs.splice(at, 1);
    defs.push({ ...body });
    const list = serverSkills(ctx);
    if (!list.some((skill) => skill.id === id)) list.push({ id, title: body.title, icon: body.icon, category: 'ecosystem' });
    sendJson(ctx.res, 200, { id });
  };
}

function removeSkill(kind) {
  return (ctx, id) => {
    const defs = skillDefs(ctx);
    defs[kind] = defs[kind].filter((def) => def.id !== id);
    const list = serverSkills(ctx);
    const at = list.findIndex((skill) => skill.id === `${kind}:${id}`);
    if (at >= 0) list.splice(at, 1);
    sendJson(ctx.res, 200, { ok: true });
  };
}

const uploadSwitch = (ctx) => (ctx.state.devUpload ??= { enabled: false, readFails: false });

export const settingsRoutes = [
  { method: 'PUT', path: '/api/settings', handler: (ctx) => sendJson(ctx.res, 200, { ok: true }) },
  { method: 'GET', path: '/api/mcp/servers', handler: (ctx) => sendJson(ctx.res, 200, { servers: mcp(ctx).servers }) },
  { method: 'POST', path: '/api/mcp/servers', handler: addServer },
  { method: 'GET', path: '/api/mcp/registry', handler: (ctx) => sendJson(ctx.res, 200, { entries: mcp(ctx).registry }) },
  { method: 'PATCH', path: /^\/api\/mcp\/servers\/([^/]+)$/, handler: patchServer },
  { method: 'DELETE', path: /^\/api\/mcp\/servers\/([^/]+)$/, handler: removeServer },
  { method: 'POST', path: /^\/api\/mcp\/servers\/([^/]+)\/refresh$/, handler: (ctx, id) => sendJson(ctx.res, 200, serverOf(ctx, id) ?? {}) },
  { method: 'PATCH', path: /^\/api\/mcp\/servers\/([^/]+)\/tools\/([^/]+)$/, handler: setPermission },
  { method: 'GET', path: '/api/script-skills', handler: (ctx) => sendJson(ctx.res, 200, { skills: skillDefs(ctx).script }) },
  { method: 'POST', path: '/api/script-skills', handler: addSkill('script') },
  { method: 'DELETE', path: /^\/api\/script-skills\/([^/]+)$/, handler: removeSkill('script') },
  { method: 'GET', path: '/api/prompt-skills', handler: (ctx) => sendJson(ctx.res, 200, { skills: skillDefs(ctx).prompt }) },
  { method: 'POST', path: '/api/prompt-skills', handler: addSkill('prompt') },
  { method: 'DELETE', path: /^\/api\/prompt-skills\/([^/]+)$/, handler: removeSkill('prompt') },
  {
    method: 'GET',
    path: '/api/apps/dev/upload-enabled',
    handler: (ctx) =>
      uploadSwitch(ctx).readFails ? sendJson(ctx.res, 500, { error: { message: '设置服务不可用' } }) : sendJson(ctx.res, 200, { enabled: uploadSwitch(ctx).enabled }),
  },
  { method: 'PUT', path: '/api/apps/dev/upload-enabled', handler: (ctx) => sendJson(ctx.res, 200, { enabled: (uploadSwitch(ctx).enabled = ctx.json?.enabled === true) }) },
];
