// The device's app family as the interface's apps area uses it: installed apps and their tokens,
// platform accounts and bind sessions, connectors, the agent, key-value stores, files, skills, the
// app bridge (JSON, upload, binary, event streams), message links, app back ends and their pages.
import { bearerToken, sendJson, sendText } from '../http-util.js';
import { boundaryOf, parseMultipart } from '../multipart.js';
import { appLibrary, opsSupportPage, probePage } from './app-pages.js';

/** Installed apps of the app scenarios; `entryOf` lets a test point an app elsewhere. */
export function scenarioApps() {
  return [
    { id: 'testapp', name: '测试应用', platform: 'test', latest_version: '1.0.0', manifest: { entry_url: '/app/<identifier>/', platform: 'test', capabilities: ['test.echo'] } },
    { id: 'directapp', name: '直连应用', platform: 'test', latest_version: '1.0.0', manifest: { entry_url: '/app/directapp/', frontend_direct: true } },
    { id: 'ops-support-center', name: '客服中心', latest_version: '1.0.0', manifest: { entry_url: '/app/ops-support-center/' } },
    { id: 'project-plan', name: 'riri', platform: 'project-plan', latest_version: '1.0.0', manifest: { entry_url: '/app/project-plan/' } },
    { id: 'sample', name: '示例应用', platform: 'test', manifest: { entry_url: '/apps/sample/index.html', platform: 'test' } },
    { id: 'myapp', name: '我的应用模板', platform: 'test', manifest: { entry_url: '/apps/myapp/index.html', platform: 'test' } },
    { id: 'reelbox', name: 'reelbox', platform: 'douyin', manifest: { entry_url: '/apps/reelbox/index.html', platform: 'douyin' } },
    { id: 'outside', name: '外部页面', manifest: { entry_url: 'about:blank' } },
  ];
}

// The media the app scenarios find in the device's file library (seed it with `filesData`).
export const scenarioFiles = () => [
  { id: 'f1', name: 'a.png', mime: 'image/png', size: 3, lib_id: 'L1' },
  { id: 'f2', name: 'b.mp4', mime: 'video/mp4', size: 5, lib_id: 'L1' },
];

export function defaultAppsData() {
  return {
    tokens: {},
    tokenLifetime: 600,
    connections: [
      { id: 'c1', platform: 'test', name: '测试号', app_id: 'testapp', status: 'active' },
      { id: 'c2', platform: 'test', name: '别人的号', app_id: 'directapp', status: 'active' },
    ],
    binds: {},
    bindPolls: 2,
    kv: {},
    kvVersions: {},
    links: [],
    linkNext: 0,
    skills: [{ id: 'testapp', title: '测试技能' }],
    installs: [],
    uninstallConflict: 0,
    revokeEmpty: false,
    publishPolls: 2,
    wecomPolls: 2,
    wecomWrapped: true,
    proxyToken: '',
  };
}

const area = (ctx) => (ctx.state.appsArea ??= defaultAppsData());
const json = (ctx, value, status = 200) => sendJson(ctx.res, status, value);

// ---- app tokens ------------------------------------------------------------------------------

function mintToken(ctx, appId) {
  const data = area(ctx);
  ctx.state.counter += 1;
  const token = `app-tok-${appId}-${ctx.state.counter}`;
  data.tokens[token] = appId;
  const lifetime = data.tokenLifetime;
  json(ctx, lifetime === null ? { token } : { token, expires_at: Math.floor(Date.now() / 1000) + lifetime });
}

/** The app whose token the request carries, or null after answering 401. */
function appOf(ctx) {
  const appId = area(ctx).tokens[bearerToken(ctx.headers)];
  if (appId) return appId;
  json(ctx, { error: 'invalid app token' }, 401);
  return null;
}

const withApp = (handler) => (ctx, ...params) => {
  const appId = appOf(ctx);
  if (appId) handler(ctx, appId, ...params);
};

// ---- accounts and binding --------------------------------------------------------------------

function listConnections(ctx) {
  const platform = ctx.query.get('platform');
  const appId = ctx.query.get('app_id');
  json(ctx, area(ctx).connections.filter((c) => (!platform || c.platform === platform) && (!appId || c.app_id === appId)));
}

function createConnection(ctx) {
  const body = ctx.json ?? {};
  ctx.state.counter += 1;
  const record = { id: `c${ctx.state.counter}`, platform: body.platform, name: body.name ?? '新账号', app_id: body.app_id, status: 'active' };
  area(ctx).connections.push(record);
  json(ctx, record);
}

function updateConnection(ctx, id) {
  const found = area(ctx).connections.find((c) => c.id === id);
  if (!found) return json(ctx, { error: 'not found' }, 404);
  Object.assign(found, ctx.json ?? {});
  json(ctx, found);
}

function deleteConnection(ctx, id) {
  const data = area(ctx);
  data.connections = data.connections.filter((c) => c.id !== id);
  json(ctx, { ok: true });
}

function startBind(ctx) {
  const body = ctx.json ?? {};
  ctx.state.counter += 1;
  const session = `b${ctx.state.counter}`;
  const qr = body.platform === 'wechat' ? `https://login.test/qr/${session}` : `skeleton:${session}`;
  area(ctx).binds[session] = { ...body, polls: 0, status: 'pending' };
  json(ctx, { session_id: session, qr_payload: qr });
}

function pollBind(ctx, session) {
  const data = area(ctx);
  const bind = data.binds[session];
  if (!bind) return json(ctx, { status: 'expired' });
  bind.polls += 1;
  if (bind.status === 'pending' && bind.platform === 'expire') bind.status = 'expired';
  json(ctx, { status: bind.status, connection_id: bind.connectionId });
}

function completeBind(ctx, session) {
  const data = area(ctx);
  const bind = data.binds[session];
  if (!bind) return json(ctx, { error: 'no session' }, 404);
  ctx.state.counter += 1;
  const record = { id: `c${ctx.state.counter}`, platform: bind.platform, name: bind.name ?? '示例账号', app_id: bind.app_id, status: 'active' };
  data.connections.push(record);
  Object.assign(bind, { status: 'confirmed', connectionId: record.id, credentials: ctx.json?.credentials, meta: ctx.json?.meta });
  json(ctx, { ok: true });
}

// ---- connectors ------------------------------------------------------------------------------

const hanging = new Set(['douyin.publish.video']);

function invoke(ctx) {
  const body = ctx.json ?? {};
  const capability = String(body.capability ?? '');
  const data = area(ctx);
  if (hanging.has(capability) && !data.publishAnswers) return; // the request stays open; the client times out
  if (capability === 'test.echo' || capability === 'myecho') return json(ctx, { result: { echo: body.params, accounts: body.account_ids } });
  if (capability === 'douyin.publish.status') {
    data.publishPolls -= 1;
    const done = data.publishPolls <= 0;
    return json(ctx, { result: done ? { status: 'published', item_id: 'v-123', share_url: 'https://www.douyin.com/video/123' } : { status: 'publishing', jobId: body.params?.jobId } });
  }
  if (capability.startsWith('douyin.')) {
    return json(ctx, {
      result: { jobId: `job-${ctx.state.counter}`, leaseId: 'lease-1', novncUrl: 'http://10.0.0.9:6080/vnc.html', ok: true },
    });
  }
  json(ctx, { error: '未知能力', code: 'unknown_capability' }, 404);
}

// ---- key-value, agent, files, skills ---------------------------------------------------------

const kvOf = (ctx, appId) => (area(ctx).kv[appId] ??= {});

function kvList(ctx, appId) {
  json(ctx, { items: Object.entries(kvOf(ctx, appId)).map(([key, value]) => ({ key, value })) });
}
// Every entry carries a version; a write naming a stale `base_version` is refused with 409.
const versionsOf = (ctx, appId) => ((area(ctx).kvVersions ??= {})[appId] ??= {});

function kvGet(ctx, appId, key) {
  const store = kvOf(ctx, appId);
  const version = versionsOf(ctx, appId)[key] ?? 1;
  json(ctx, key in store ? { found: true, key, value: store[key], version } : { found: false, key });
}
function kvSet(ctx, appId, key) {
  const versions = versionsOf(ctx, appId);
  const current = key in kvOf(ctx, appId) ? (versions[key] ?? 1) : 0;
  const base = ctx.json?.base_version;
  if (base !== undefined && base !== current) {
    json(ctx, { error: 'version conflict', code: 'version_conflict', version: current }, 409);
    return;
  }
  kvOf(ctx, appId)[key] = ctx.json?.value ?? '';
  versions[key] = current + 1;
  json(ctx, { ok: true, key, version: versions[key] });
}
function kvDelete(ctx, appId, key) {
  delete kvOf(ctx, appId)[key];
  delete versionsOf(ctx, appId)[key];
  json(ctx, { ok: true });
}

function askAgent(ctx) {
  json(ctx, { answer: `答复: ${ctx.json?.input ?? ''}` });
}

// ---- the app bridge --------------------------------------------------------------------------

function bridgeEcho(ctx, appId) {
  json(ctx, { app: appId, method: ctx.method, body: ctx.json, query: Object.fromEntries(ctx.query) });
}

function bridgeUpload(ctx, appId) {
  const boundary = boundaryOf(ctx.headers['content-type']);
  if (!boundary) return json(ctx, { error: 'expected multipart/form-data' }, 400);
  const parts = parseMultipart(ctx.body, boundary);
  const file = parts.find((p) => p.filename !== undefined);
  const fields = Object.fromEntries(parts.filter((p) => p.filename === undefined).map((p) => [p.name, p.data.toString('utf8')]));
  json(ctx, { app: appId, name: file?.filename, size: file?.data.length, text: file?.data.toString('utf8'), fields });
}

function bridgeBinary(ctx) {
  sendText(ctx.res, 200, Buffer.from([0x89, 0x50, 0x4e, 0x47]), { 'Content-Type': 'image/png' });
}

/**
 * One event block of a scripted agent stream. `data` (JSON unless a string) is cut into `lines`
 * data lines, so the reader must join them; no `event` gives a block without an "event:" line.
 */
export function agentEvent(event, data, lines = 1) {
  const text = typeof data === 'string' ? data : JSON.stringify(data);
  const size = Math.ceil(text.length / lines);
  const parts = Array.from({ length: lines }, (_, i) => text.slice(i * size, (i + 1) * size));
  return `${event ? `event: ${event}\n` : ''}${parts.map((part) => `data: ${part}`).join('\n')}\n\n`;
}

/** A scripted turn: `area.agentScript` lists blocks (texts) and `{ hold: true }` to keep the stream open. */
function scriptedStream(ctx, script) {
  const data = area(ctx);
  data.agentTurns = [...(data.agentTurns ?? []), ctx.json];
  for (const step of script) {
    if (typeof step === 'string') ctx.res.write(step);
    else if (step?.hold) return;
  }
  ctx.res.end();
}

function agentStream(ctx) {
  const input = ctx.json?.input;
  if (input === 'fail') return json(ctx, { error: 'agent down' }, 502);
  ctx.res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache' });
  if (area(ctx).agentScript) return scriptedStream(ctx, area(ctx).agentScript);
  ctx.res.write('event: session\ndata: {"session_id":"s1"}\n\n');
  ctx.res.write('event: delta\ndata: {"text":"你好"}\n\n');
  if (input === 'hang') return; // left open until the client cancels
  ctx.res.write('event: done\ndata: {}\n\n');
  ctx.res.end();
}

function toolResult(ctx, appId) {
  const data = area(ctx);
  data.toolResults = [...(data.toolResults ?? []), ctx.json];
  json(ctx, { ok: true, app: appId, session_id: ctx.json?.session_id, call_id: ctx.json?.call_id });
}

function cancelTurn(ctx) {
  const data = area(ctx);
  data.agentCancels = [...(data.agentCancels ?? []), ctx.json];
  json(ctx, { ok: true });
}

/** The device's agents; the master agent is listed too, the canvas hides it. */
const DEFAULT_AGENTS = [
  { id: 'painter', name: '画师小鹿', role: 'worker' },
  { id: 'boss', name: 'BOSS', role: 'master' },
];

// ---- message links ---------------------------------------------------------------------------

function listLinks(ctx) {
  json(ctx, area(ctx).links);
}
function createLink(ctx) {
  const data = area(ctx);
  if (data.linkConflict) {
    data.linkConflict = false;
    data.links.push({ ...(ctx.json ?? {}), link_id: 'raced', status: 'active' });
    return json(ctx, { error: 'exists', code: 'conflict' }, 409);
  }
  data.linkNext += 1;
  const link = { ...(ctx.json ?? {}), link_id: `l${data.linkNext}`, status: 'active' };
  data.links.push(link);
  json(ctx, link);
}
function patchLink(ctx, id) {
  const link = area(ctx).links.find((l) => l.link_id === id);
  if (!link) return json(ctx, { error: 'not found' }, 404);
  Object.assign(link, { status: ctx.json?.status });
  json(ctx, link);
}
function deleteLink(ctx, id) {
  const data = area(ctx);
  const link = data.links.find((l) => l.link_id === id);
  if (link) link.status = 'revoked';
  if (data.revokeEmpty) {
    ctx.res.writeHead(204);
    return ctx.res.end();
  }
  json(ctx, { ok: true, link_id: id });
}

// ---- install and uninstall -------------------------------------------------------------------

function installApp(ctx) {
  const body = ctx.json ?? {};
  area(ctx).installs.push(body);
  if (body.app_id === 'broken') return json(ctx, { error: '盒子正忙' }, 503);
  const apps = (ctx.state.ui ??= {}).installedApps ?? [];
  const existing = apps.find((a) => a.id === body.app_id);
  const record = { id: body.app_id, name: body.name, platform: body.platform, latest_version: body.version, manifest: body.manifest };
  if (existing) Object.assign(existing, record);
  else apps.push(record);
  ctx.state.ui.installedApps = apps;
  json(ctx, { ok: true, app_id: body.app_id });
}

function uninstallApp(ctx, id) {
  const data = area(ctx);
  if (data.uninstallConflict > 0) {
    data.uninstallConflict -= 1;
    return json(ctx, { error: '应用正在运行' }, 409);
  }
  const ui = (ctx.state.ui ??= {});
  ui.installedApps = (ui.installedApps ?? []).filter((a) => a.id !== id);
  json(ctx, { ok: true, confirm: ctx.json?.confirm_permanent_delete === true });
}

// ---- app back ends and pages -----------------------------------------------------------------

function wecomSession(ctx, appId) {
  const code = String(ctx.json?.binding_code ?? '');
  const data = area(ctx);
  if (code === 'BADCODE1') return json(ctx, { code: 40001, msg: '绑定码无效', data: null });
  const reply = { ticket: `t-${code}`, authorize_url: `https://open.work.test/auth?ticket=t-${code}` };
  data.wecomLeft = data.wecomPolls;
  json(ctx, data.wecomWrapped ? { code: 0, msg: 'ok', data: reply } : { ...reply, app: appId });
}

function wecomPoll(ctx) {
  const data = area(ctx);
  const ticket = ctx.query.get('ticket') ?? '';
  let reply;
  if (ticket === 't-EXPIRED1') reply = { status: 'expired' };
  else if ((data.wecomLeft -= 1) > 0) reply = { status: 'pending' };
  else reply = { status: 'ok', token: 'wp-login-token', enterprise_id: 'ent-1' };
  json(ctx, data.wecomWrapped ? { code: 0, msg: 'ok', data: reply } : reply);
}

function appApi(ctx, appId, rest) {
  json(ctx, { app: appId, path: `/api/${rest}`, method: ctx.method, body: ctx.json, key: ctx.headers['idempotency-key'] ?? null });
}

function html(ctx, text) {
  const body = Buffer.from(text);
  ctx.res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': body.length });
  ctx.res.end(body);
}

function appPage(ctx, appId) {
  if (appId === 'ops-support-center') return html(ctx, opsSupportPage());
  html(ctx, probePage(appId));
}

function library(ctx) {
  sendText(ctx.res, 200, appLibrary(), { 'Content-Type': 'text/javascript; charset=utf-8' });
}

/** The loopback proxy double: /<64 hex>/app/ops-support-center/… */
function proxiedOps(ctx, token) {
  if (token !== area(ctx).proxyToken) return json(ctx, { error: 'bad proxy token' }, 403);
  html(ctx, opsSupportPage());
}

export const appsRoutes = [
  { method: 'POST', path: /^\/api\/apps\/([^/]+)\/bridge-token$/, handler: mintToken },
  { method: 'POST', path: '/api/apps/install', handler: installApp },
  { method: 'DELETE', path: /^\/api\/apps\/installed\/([^/]+)$/, handler: uninstallApp },
  { method: 'GET', path: /^\/api\/apps\/([^/]+)\/kv$/, handler: kvList },
  { method: 'GET', path: /^\/api\/apps\/([^/]+)\/kv\/([^/]+)$/, handler: kvGet },
  { method: 'PUT', path: /^\/api\/apps\/([^/]+)\/kv\/([^/]+)$/, handler: kvSet },
  { method: 'DELETE', path: /^\/api\/apps\/([^/]+)\/kv\/([^/]+)$/, handler: kvDelete },
  { method: 'GET', path: '/api/apps/message-links', handler: listLinks },
  { method: 'POST', path: '/api/apps/message-links', handler: createLink },
  { method: 'PATCH', path: /^\/api\/apps\/message-links\/([^/]+)$/, handler: patchLink },
  { method: 'DELETE', path: /^\/api\/apps\/message-links\/([^/]+)$/, handler: deleteLink },
  { method: 'GET', path: '/api/connections', handler: listConnections },
  { method: 'POST', path: '/api/connections', handler: createConnection },
  { method: 'POST', path: '/api/connections/bind', handler: startBind },
  { method: 'GET', path: /^\/api\/connections\/bind\/([^/]+)$/, handler: pollBind },
  { method: 'POST', path: /^\/api\/connections\/bind\/([^/]+)\/complete$/, handler: completeBind },
  { method: 'PUT', path: /^\/api\/connections\/([^/]+)$/, handler: updateConnection },
  { method: 'DELETE', path: /^\/api\/connections\/([^/]+)$/, handler: deleteConnection },
  { method: 'POST', path: '/api/connectors/invoke', handler: invoke },
  { method: 'POST', path: '/api/agent/ask', handler: askAgent },
  { method: 'GET', path: '/api/skills', handler: (ctx) => json(ctx, { skills: area(ctx).skills }) },
  // app-token routes: the fake checks the app token itself
  { method: 'POST', path: '/api/app-bridge/agent/stream', handler: withApp(agentStream), open: true },
  { method: 'POST', path: '/api/app-bridge/agent/stream/tool-result', handler: withApp(toolResult), open: true },
  { method: 'POST', path: '/api/app-bridge/agent/stream/cancel', handler: withApp(cancelTurn), open: true },
  { method: 'GET', path: '/api/app-bridge/agents', handler: withApp((ctx) => json(ctx, area(ctx).agents ?? DEFAULT_AGENTS)), open: true },
  { method: 'POST', path: '/api/app-bridge/upload', handler: withApp(bridgeUpload), open: true },
  { method: 'POST', path: '/api/app-bridge/files', handler: withApp(bridgeUpload), open: true },
  { method: 'GET', path: '/api/app-bridge/binary', handler: withApp(bridgeBinary), open: true },
  { method: 'GET', path: /^\/api\/app-bridge\/files\/([^/]+)\/raw$/, handler: withApp(bridgeBinary), open: true },
  { method: 'GET', path: /^\/api\/app-bridge\/kv\/([^/]+)$/, handler: withApp(kvGet), open: true },
  { method: 'PUT', path: /^\/api\/app-bridge\/kv\/([^/]+)$/, handler: withApp(kvSet), open: true },
  ...['GET', 'POST', 'PUT', 'DELETE'].map((method) => ({ method, path: /^\/api\/app-bridge\/.*$/, handler: withApp(bridgeEcho), open: true })),
  { method: 'POST', path: /^\/app\/([^/]+)\/api\/user\/wecom\/login\/session$/, handler: withApp(wecomSession), open: true },
  { method: 'GET', path: /^\/app\/([^/]+)\/api\/user\/wecom\/login\/poll$/, handler: withApp(wecomPoll), open: true },
  ...['GET', 'POST', 'PUT', 'DELETE'].map((method) => ({ method, path: /^\/app\/([^/]+)\/api\/(.*)$/, handler: withApp((ctx, appId, _id, rest) => appApi(ctx, appId, rest)), open: true })),
  { method: 'GET', path: /^\/app\/([^/]+)\/quillmar_app_bridge\.js$/, handler: library, open: true },
  { method: 'GET', path: /^\/app\/([^/]+)\/.*$/, handler: appPage, open: true },
  { method: 'GET', path: /^\/([0-9a-f]{64})\/app\/ops-support-center\/.*$/, handler: proxiedOps, open: true },
];
