// The Home service's market: paged lists of apps, assistants, skills and MCP services, details,
// categories, versions, likes and the install counter, and the developer centre's records. Apps live
// in `state.homeMarket.apps`, the other kinds in `state.homeMarket.items`, developer data in
// `state.homeMarket.dev`.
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

const SKILL_MD = '# 周报助手\n\n按模板整理一周工作。\n\n<script>window.__skillScript = 1</script>\n\n[危险链接](javascript:window.__skillLink=1) [说明](https://docs.skill.test/weekly)';

/** Assistants, skills and MCP services of the community, one of each case the interface treats apart. */
export function communityItems() {
  return [
    {
      kind: 'assistant',
      identifier: 'writer',
      name: '写作助手',
      description: '帮你写文章',
      category: '内容创作',
      latest_version: '1.1.0',
      install_count: 12,
      is_official: true,
      tags: '["写作","效率"]',
      payload: JSON.stringify({ systemRole: '你是写作助手', model: 'gpt-test', openingMessage: '你好，我来帮你写作', openingQuestions: ['写一篇周报'] }),
    },
    {
      kind: 'assistant',
      identifier: 'expert-analyst',
      name: '分析专家',
      description: '带技能包的专家',
      category: '数据智能',
      latest_version: '2.0.0',
      install_count: 3,
      payload: JSON.stringify({ systemRole: '你是分析专家', model: 'gpt-test', skills_package: { package_url: 'https://oss.test/expert.zip', sha256: 'cc' } }),
    },
    {
      kind: 'skill',
      identifier: 'weekly',
      name: '周报助手',
      description: '整理周报',
      category: '办公',
      latest_version: 'v1',
      install_count: 8,
      homepage: 'https://github.com/skills-test/weekly',
      payload: JSON.stringify({
        github: {
          skill_md: SKILL_MD,
          url: 'https://github.com/skills-test/weekly',
          owner: 'skills-test',
          stars: 42,
          updated_at: '2026-05-01T10:00:00Z',
          files: [
            { name: 'scripts', path: 'scripts', type: 'dir' },
            { name: 'SKILL.md', path: 'SKILL.md', type: 'file', size: 1536 },
          ],
          versions: [{ version: 'v1', date: '2026-05-01T10:00:00Z' }],
        },
      }),
    },
    { kind: 'skill', identifier: 'empty-md', name: '空技能', description: '仓库没有 SKILL.md', category: '办公', payload: JSON.stringify({ github: { url: 'https://github.com/skills-test/empty' } }) },
    {
      kind: 'skill',
      identifier: 'crawler',
      name: '网页抓取',
      description: '脚本技能',
      category: '开发',
      latest_version: 'v3',
      homepage: 'https://github.com/skills-test/crawler',
      payload: JSON.stringify({ runtime: 'python3', entry: 'main.py', tool: { name: 'crawl', description: '抓取网页' } }),
    },
    {
      kind: 'mcp',
      identifier: 'secure-search',
      name: '安全搜索',
      description: '需要凭证的 MCP',
      category: '搜索',
      latest_version: '1.0.0',
      payload: JSON.stringify({
        url: 'https://search.mcp.test/mcp',
        headers: { 'X-Client': 'quillmar' },
        credDeclarations: [
          { key: 'api_key', name: 'API Key', type: 'password' },
          { key: 'region', name: '区域', required: false },
        ],
      }),
    },
    { kind: 'mcp', identifier: 'local-tool', name: '本地工具', description: 'stdio 类型', category: '搜索', payload: JSON.stringify({ transport: 'stdio' }) },
  ];
}

/** Developer-centre records; tests replace parts through `state.homeMarket.dev`. */
export function defaultDevData() {
  return {
    // `me` answers this profile, or fails with `meStatus` when set
    me: { status: 1, type: 'personal', namespace: 'acme', display_name: 'Acme工作室', bio: '' },
    meStatus: 0,
    takenNamespaces: ['taken'],
    applications: [],
    items: [
      { id: 1, kind: 'skill', identifier: 'weekly', name: '周报助手', status: 2, install_count: 8, updated_time: 1_700_000_000, revision: 3 },
      { id: 2, kind: 'app', identifier: 'my-app', name: '我的应用', status: 0, latest_version: '0.0.0', revision: 1 },
      { id: 3, kind: 'assistant', identifier: 'writer', name: '写作助手', status: 3, reason: '描述不完整', revision: 2 },
      {
        id: 4,
        kind: 'skill',
        identifier: 'team-notes',
        name: '团队笔记',
        status: 2,
        revision: 3,
        my_role: 'maintainer',
        member_count: 2,
        permissions: { can_edit: true, can_manage_versions: true, can_submit_review: true, can_offline: false, can_delete: false, can_manage_members: false, can_manage_billing: false },
      },
    ],
    // per project: its members (with a revision fresher than the list's) and activity
    collaboration: {
      4: {
        members: [
          { id: 'm1', namespace: 'acme-owner', display_name: '负责人甲', role: 'owner', joined_time: 1_700_000_000 },
          { id: 'm2', namespace: 'acme', display_name: 'Acme工作室', role: 'maintainer', joined_time: 1_700_000_100 },
        ],
        my_role: 'maintainer',
        revision: 10,
        activities: [{ id: 'a1', action: 'member_add', detail: '添加了成员 acme', operator: 'acme-owner', created_time: 1_700_000_100 }],
      },
    },
    reviews: { 3: [{ id: 'r1', action: 'submit', created_time: 1_700_000_000 }, { id: 'r2', action: 'reject', detail: '描述不完整', operator: '审核员', created_time: 1_700_000_500 }] },
    notifications: { items: [{ action: 'reject', item_id: 3, item_name: '写作助手', detail: '描述不完整', created_time: 1_900_000_000 }], read_time: 0 },
    earning: { balance: 100, total_earned: 250 },
    breakdown: [{ app_id: 'weekly', count: 12, share: 30 }],
    payouts: [],
    submits: [],
  };
}

const market = (ctx) => (ctx.state.homeMarket ??= { apps: marketApps(), installs: [] });
const items = (ctx) => (market(ctx).items ??= communityItems());
const dev = (ctx) => (market(ctx).dev ??= defaultDevData());
const ok = (ctx, data) => sendJson(ctx.res, 200, { code: 0, msg: 'ok', data });
const refuse = (ctx, msg) => sendJson(ctx.res, 200, { code: 1, msg, data: null });
const everything = (ctx) => [...market(ctx).apps, ...items(ctx)];

function list(ctx) {
  const q = (ctx.query.get('q') ?? '').toLowerCase();
  const page = Math.max(1, Number(ctx.query.get('page')) || 1);
  const size = Math.max(1, Number(ctx.query.get('size') ?? ctx.query.get('page_size')) || 20);
  const kind = ctx.query.get('kind');
  const category = ctx.query.get('category');
  const found = everything(ctx).filter(
    (item) =>
      (!kind || item.kind === kind) &&
      (!category || item.category === category) &&
      (!q || item.name.toLowerCase().includes(q) || item.identifier.includes(q)),
  );
  ok(ctx, { page, page_size: size, total: found.length, items: found.slice((page - 1) * size, page * size) });
}

function categories(ctx) {
  const kind = ctx.query.get('kind');
  const counts = new Map();
  for (const item of everything(ctx)) if ((!kind || item.kind === kind) && item.category) counts.set(item.category, (counts.get(item.category) ?? 0) + 1);
  ok(ctx, [...counts].map(([category, count]) => ({ category, count })));
}

const find = (ctx, kind, id) => everything(ctx).find((entry) => entry.kind === kind && entry.identifier === id);

function detail(ctx, kind, id) {
  const item = find(ctx, kind, id);
  if (!item) return sendJson(ctx.res, 200, { code: 40400, msg: '未找到', data: null });
  ok(ctx, item);
}

function countInstall(ctx, kind, id) {
  market(ctx).installs.push(`${kind}/${id}`);
  ok(ctx, null);
}

function like(ctx, kind, id) {
  const item = find(ctx, kind, id);
  if (!item) return refuse(ctx, '未找到');
  item.liked = !item.liked;
  item.like_count = (item.like_count ?? 0) + (item.liked ? 1 : -1);
  ok(ctx, { liked: item.liked, like_count: item.like_count });
}

const versions = (ctx, kind, id) => ok(ctx, find(ctx, kind, id)?.latest_version ? [{ version: find(ctx, kind, id).latest_version, status: 2, created_time: 1_700_000_000 }] : []);

function me(ctx) {
  const data = dev(ctx);
  if (data.meStatus) return sendJson(ctx.res, data.meStatus, { code: data.meStatus, msg: data.meStatus === 401 ? '未登录' : '服务繁忙' });
  ok(ctx, data.me);
}

function apply(ctx) {
  const body = ctx.json ?? {};
  const data = dev(ctx);
  if (data.takenNamespaces.includes(body.namespace)) return refuse(ctx, '');
  data.applications.push(body);
  data.me = { ...body, status: 0 };
  ok(ctx, data.me);
}

function payout(ctx) {
  const data = dev(ctx);
  const amount = Number(ctx.json?.amount);
  if (!(amount > 0) || amount > data.earning.balance) return refuse(ctx, '金额超出余额');
  data.payouts.unshift({ amount, status: 0, note: ctx.json?.note ?? '', created_time: Math.floor(Date.now() / 1000) });
  data.earning.balance -= amount;
  ok(ctx, data.payouts[0]);
}

const devItem = (ctx, id) => dev(ctx).items.find((item) => String(item.id) === id);

function submit(ctx, id) {
  const item = devItem(ctx, id);
  if (!item) return refuse(ctx, '项目不存在');
  dev(ctx).submits.push({ id: item.id, revision: ctx.json?.revision });
  item.status = 1;
  ok(ctx, item);
}

function removeItem(ctx, id) {
  const data = dev(ctx);
  data.items = data.items.filter((item) => String(item.id) !== id);
  ok(ctx, null);
}

function createItem(ctx) {
  const data = dev(ctx);
  const body = ctx.json ?? {};
  if (data.items.some((item) => item.identifier === body.identifier)) return refuse(ctx, '');
  const item = {
    ...body,
    id: Math.max(0, ...data.items.map((entry) => Number(entry.id) || 0)) + 1,
    payload: JSON.stringify(body.payload ?? {}),
    tags: JSON.stringify(body.tags ?? []),
    status: 0,
    revision: 1,
  };
  data.items.push(item);
  ok(ctx, item);
}

function updateItem(ctx, id) {
  const item = devItem(ctx, id);
  if (!item) return refuse(ctx, '项目不存在');
  if (ctx.json?.revision !== undefined && ctx.json.revision !== item.revision) return refuse(ctx, '项目已被他人修改，请刷新');
  const { revision, ...fields } = ctx.json ?? {};
  Object.assign(item, fields, { payload: JSON.stringify(fields.payload ?? {}), tags: JSON.stringify(fields.tags ?? []), revision: (item.revision ?? 0) + 1 });
  dev(ctx).updates = [...(dev(ctx).updates ?? []), ctx.json];
  ok(ctx, item);
}

// signed addresses point at the fake storage; `state.ossWithoutCors` picks the variant without CORS
function appUploadUrl(ctx, id) {
  const item = devItem(ctx, id);
  if (!item) return refuse(ctx, '项目不存在');
  const folder = ctx.state.ossWithoutCors ? 'oss-nocors' : 'oss';
  const url = `http://${ctx.headers.host}/${folder}/${item.identifier}-${ctx.json?.version}-${ctx.json?.arch}.tar.gz`;
  ok(ctx, { upload_url: url, content_type: 'application/x-gzip', object_url: url });
}

// a project's payload is stored as JSON text; older seeds hold it as an object
const payloadOf = (item) => (typeof item.payload === 'string' ? JSON.parse(item.payload || '{}') : (item.payload ?? {}));

/** Applies the fields `change(payload, body)` gives when the body carries the project's current revision. */
function changeAtRevision(ctx, id, change) {
  const item = devItem(ctx, id);
  if (!item) return refuse(ctx, '项目不存在');
  const { revision, ...body } = ctx.json ?? {};
  if (revision !== item.revision) return refuse(ctx, '项目已被他人修改，请刷新');
  Object.assign(item, change(payloadOf(item), body), { revision: item.revision + 1 });
  ok(ctx, item);
}

const addAppVersion = (ctx, id) =>
  changeAtRevision(ctx, id, (payload, version) => ({
    payload: JSON.stringify({ ...payload, versions: [...(payload.versions ?? []), version] }),
    latest_version: version.version,
  }));

function expertUploadUrl(ctx, id) {
  const item = devItem(ctx, id);
  if (!item) return refuse(ctx, '项目不存在');
  const url = `http://${ctx.headers.host}/oss/${item.identifier}-expert.zip`;
  ok(ctx, { upload_url: url, content_type: 'application/zip', object_url: url });
}

const setSkillsPackage = (ctx, id) => changeAtRevision(ctx, id, (payload, pack) => ({ payload: JSON.stringify({ ...payload, skills_package: pack }) }));

const collaboration = (ctx, id) => (dev(ctx).collaboration[id] ??= { members: [], revision: devItem(ctx, id)?.revision ?? 0, activities: [] });

/** Member changes carry the members reply's revision, and bump it. */
function changeMembers(change) {
  return (ctx, id, memberId) => {
    const team = collaboration(ctx, id);
    if (ctx.json?.revision !== team.revision) return refuse(ctx, '项目已被他人修改，请刷新');
    change(team, ctx.json ?? {}, memberId);
    team.revision += 1;
    ok(ctx, { revision: team.revision });
  };
}

function membersOf(ctx, id) {
  const { activities, ...team } = collaboration(ctx, id);
  ok(ctx, team);
}

function statusChange(status) {
  return (ctx, id) => {
    const item = devItem(ctx, id);
    if (!item) return refuse(ctx, '项目不存在');
    item.status = status;
    item.revision = (item.revision ?? 0) + 1;
    ok(ctx, item);
  };
}

function deleteAppVersion(ctx, id) {
  const item = devItem(ctx, id);
  if (!item) return refuse(ctx, '项目不存在');
  const payload = payloadOf(item);
  const version = ctx.query.get('version');
  const arch = ctx.query.get('arch');
  payload.versions = (payload.versions ?? []).filter((entry) => !(entry.version === version && entry.arch === arch));
  Object.assign(item, { payload: JSON.stringify(payload), revision: (item.revision ?? 0) + 1 });
  ok(ctx, item);
}

function createChargeItem(ctx) {
  const data = dev(ctx);
  const code = `FEE-${(data.chargeItems ??= []).length + 1}`;
  data.chargeItems.push({ id: data.chargeItems.length + 1, ...ctx.json, code, status: 1 });
  ok(ctx, { code });
}

function markRead(ctx) {
  const data = dev(ctx);
  data.notifications.read_time = Math.floor(Date.now() / 1000) + 10 ** 9;
  ok(ctx, { read_time: data.notifications.read_time });
}

export const homeMarketRoutes = [
  { method: 'GET', path: '/api/v1/market/list', handler: list },
  { method: 'GET', path: '/api/v1/market/categories', handler: categories },
  { method: 'GET', path: /^\/api\/v1\/market\/item\/([^/]+)\/([^/]+)$/, handler: detail },
  { method: 'GET', path: /^\/api\/v1\/market\/item\/([^/]+)\/([^/]+)\/versions$/, handler: versions },
  { method: 'POST', path: /^\/api\/v1\/market\/item\/([^/]+)\/([^/]+)\/install$/, handler: countInstall },
  { method: 'POST', path: /^\/api\/v1\/market\/item\/([^/]+)\/([^/]+)\/like$/, handler: like },
  { method: 'GET', path: '/api/v1/market/dev/me', handler: me },
  { method: 'PUT', path: '/api/v1/market/dev/me', handler: (ctx) => ok(ctx, Object.assign(dev(ctx).me, ctx.json ?? {})) },
  { method: 'POST', path: '/api/v1/market/dev/apply', handler: apply },
  { method: 'GET', path: '/api/v1/market/dev/items', handler: (ctx) => ok(ctx, dev(ctx).items) },
  { method: 'POST', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/submit$/, handler: submit },
  { method: 'DELETE', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)$/, handler: removeItem },
  { method: 'PUT', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)$/, handler: updateItem },
  { method: 'POST', path: '/api/v1/market/dev/items', handler: createItem },
  { method: 'POST', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/app\/upload-url$/, handler: appUploadUrl },
  { method: 'POST', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/app\/versions$/, handler: addAppVersion },
  { method: 'POST', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/expert\/upload-url$/, handler: expertUploadUrl },
  { method: 'POST', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/expert\/skills-package$/, handler: setSkillsPackage },
  { method: 'GET', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/reviews$/, handler: (ctx, id) => ok(ctx, dev(ctx).reviews?.[id] ?? []) },
  { method: 'GET', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/members$/, handler: membersOf },
  { method: 'GET', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/activities$/, handler: (ctx, id) => ok(ctx, collaboration(ctx, id).activities) },
  {
    method: 'POST',
    path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/members$/,
    handler: changeMembers((team, body) => team.members.push({ id: `m${team.members.length + 1}`, namespace: body.namespace, display_name: body.namespace, role: body.role })),
  },
  {
    method: 'PATCH',
    path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/members\/([^/]+)$/,
    handler: changeMembers((team, body, memberId) => Object.assign(team.members.find((m) => m.id === memberId) ?? {}, { role: body.role })),
  },
  {
    method: 'DELETE',
    path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/members\/([^/]+)$/,
    handler: changeMembers((team, _body, memberId) => (team.members = team.members.filter((m) => m.id !== memberId))),
  },
  { method: 'POST', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/leave$/, handler: changeMembers((team) => (team.members = team.members.filter((m) => m.namespace !== 'acme'))) },
  { method: 'POST', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/offline$/, handler: statusChange(4) },
  { method: 'DELETE', path: /^\/api\/v1\/market\/dev\/items\/([^/]+)\/app\/versions$/, handler: deleteAppVersion },
  { method: 'GET', path: '/api/v1/market/dev/charge-items', handler: (ctx) => ok(ctx, dev(ctx).chargeItems ?? []) },
  { method: 'POST', path: '/api/v1/market/dev/charge-items', handler: createChargeItem },
  { method: 'GET', path: '/api/v1/market/dev/notifications', handler: (ctx) => ok(ctx, dev(ctx).notifications) },
  { method: 'POST', path: '/api/v1/market/dev/notifications/read', handler: markRead },
  { method: 'GET', path: '/api/v1/market/dev/earning', handler: (ctx) => ok(ctx, dev(ctx).earning) },
  { method: 'GET', path: '/api/v1/market/dev/earning/breakdown', handler: (ctx) => ok(ctx, dev(ctx).breakdown) },
  { method: 'GET', path: '/api/v1/market/dev/payouts', handler: (ctx) => ok(ctx, { items: dev(ctx).payouts }) },
  { method: 'POST', path: '/api/v1/market/dev/payouts', handler: payout },
];
