// Conversation records the chat screen writes and reads besides messages: sessions, topics,
// threads, topic members, agents, the global settings (group members) and the group decision
// service. `groupDecide(state)` scripts decisions per round, a delay and a failure switch.
import { sendJson } from '../http-util.js';
import { uiData } from './ui.js';

let counter = 0;
const newId = (prefix) => `${prefix}-${Date.now().toString(36)}-${++counter}`;
const now = () => new Date().toISOString();
const notFound = (ctx, what) => sendJson(ctx.res, 404, { error: { message: `${what}不存在` } });

// The master agent is made on first use, as the device does.
function ensureMaster(ctx) {
  const data = uiData(ctx.state);
  let master = data.agents.find((agent) => agent.role === 'master');
  if (!master) {
    master = { id: 'boss', name: '主管', role: 'master' };
    data.agents.push(master);
  }
  sendJson(ctx.res, 200, master);
}

function createSession(ctx) {
  const body = ctx.json ?? {};
  // a group's session has a title and no agent of its own
  const group = body.agent_id === undefined && typeof body.title === 'string' && !!body.title;
  if (!group && (typeof body.agent_id !== 'string' || !body.agent_id)) return sendJson(ctx.res, 400, { error: { message: '缺少 agent_id' } });
  const owner = body.agent_id === undefined ? {} : { agent_id: body.agent_id };
  const session = { id: newId('session'), ...owner, title: String(body.title ?? ''), created_at: now(), updated_at: now() };
  uiData(ctx.state).sessions.unshift(session);
  sendJson(ctx.res, 200, session);
}

function updateSession(ctx, id) {
  const session = uiData(ctx.state).sessions.find((s) => s.id === id);
  if (!session) return notFound(ctx, '会话');
  Object.assign(session, ctx.json ?? {}, { id, updated_at: now() });
  sendJson(ctx.res, 200, session);
}

function deleteSession(ctx, id) {
  const data = uiData(ctx.state);
  const at = data.sessions.findIndex((s) => s.id === id);
  if (at < 0) return notFound(ctx, '会话');
  data.sessions.splice(at, 1);
  data.topics = data.topics.filter((t) => t.session_id !== id);
  sendJson(ctx.res, 200, { ok: true });
}

function duplicateSession(ctx, id) {
  const data = uiData(ctx.state);
  const original = data.sessions.find((s) => s.id === id);
  if (!original) return notFound(ctx, '会话');
  const copy = { ...original, id: newId('session'), title: `${original.title ?? ''} 副本`, created_at: now(), updated_at: now() };
  data.sessions.unshift(copy);
  sendJson(ctx.res, 200, copy);
}

// names a topic after its first user message, the way the device's naming model would summarise it
function autoNameTopic(ctx, id) {
  const topic = uiData(ctx.state).topics.find((t) => t.id === id);
  if (!topic) return notFound(ctx, '话题');
  const first = ctx.state.messages.find((m) => m.topic_id === id && m.role === 'user');
  const text = Array.isArray(first?.content) ? first.content.map((part) => part.text ?? '').join('') : String(first?.content ?? '');
  topic.title = text.slice(0, 12) || '新的话题';
  sendJson(ctx.res, 200, topic);
}

function createTopic(ctx) {
  const body = ctx.json ?? {};
  if (typeof body.session_id !== 'string' || !body.session_id) return sendJson(ctx.res, 400, { error: { message: '缺少 session_id' } });
  const topic = { id: newId('topic'), session_id: body.session_id, title: String(body.title ?? ''), created_at: now(), updated_at: now() };
  uiData(ctx.state).topics.push(topic);
  sendJson(ctx.res, 200, topic);
}

function agent(ctx, id) {
  const found = uiData(ctx.state).agents.find((a) => a.id === id);
  if (!found) return notFound(ctx, '助理');
  sendJson(ctx.res, 200, found);
}

function createAgent(ctx) {
  const body = ctx.json ?? {};
  if (typeof body.name !== 'string' || !body.name.trim()) return sendJson(ctx.res, 400, { error: { message: '缺少名称' } });
  const created = { skills: [], ...body, id: newId('agent'), created_at: now(), updated_at: now() };
  uiData(ctx.state).agents.push(created);
  sendJson(ctx.res, 200, created);
}

function updateAgent(ctx, id) {
  const found = uiData(ctx.state).agents.find((a) => a.id === id);
  if (!found) return notFound(ctx, '助理');
  const body = ctx.json ?? {};
  if ('skills' in body && !Array.isArray(body.skills)) return sendJson(ctx.res, 400, { error: { message: 'skills 必须是列表' } });
  Object.assign(found, body, { id, updated_at: now() });
  sendJson(ctx.res, 200, found);
}

function putSetting(ctx) {
  const body = ctx.json ?? {};
  if (typeof body.key !== 'string' || !body.key) return sendJson(ctx.res, 400, { error: { message: '缺少 key' } });
  const data = uiData(ctx.state);
  data.settings = { ...data.settings, [body.key]: body.value };
  sendJson(ctx.res, 200, { ok: true });
}

function addMember(ctx, topicId) {
  const data = uiData(ctx.state);
  const agentId = ctx.json?.agent_id;
  const found = data.agents.find((a) => a.id === agentId);
  if (!found) return notFound(ctx, '助理');
  const rows = ((data.topicMembers ??= {})[topicId] ??= []);
  if (!rows.some((r) => r.agent_id === agentId)) {
    rows.push({ agent_id: found.id, agent_name: found.name, agent_avatar: found.avatar, agent_system_prompt: found.system_prompt, agent_model: found.model, role: 'member', joined_at: now() });
  }
  sendJson(ctx.res, 200, { ok: true });
}

function removeMember(ctx, topicId, agentId) {
  const data = uiData(ctx.state);
  const rows = data.topicMembers?.[topicId] ?? [];
  const at = rows.findIndex((r) => r.agent_id === decodeURIComponent(agentId));
  if (at < 0) return notFound(ctx, '成员');
  rows.splice(at, 1);
  sendJson(ctx.res, 200, { ok: true });
}

// The per-topic send queue; `missing` answers the list with 404 as a device without queue storage does.
export const sendQueueData = (state) => (uiData(state).sendQueue ??= { items: {}, missing: false });

function listQueue(ctx, topicId) {
  const store = sendQueueData(ctx.state);
  if (store.missing) return sendJson(ctx.res, 404, { error: { message: '不支持' } });
  sendJson(ctx.res, 200, store.items[topicId] ?? []);
}

function putQueued(ctx, topicId, itemId) {
  const list = (sendQueueData(ctx.state).items[topicId] ??= []);
  const record = { ...ctx.json, id: decodeURIComponent(itemId) };
  const at = list.findIndex((r) => r.id === record.id);
  if (at >= 0) list[at] = record;
  else list.push(record);
  sendJson(ctx.res, 200, record);
}

function deleteQueued(ctx, topicId, itemId) {
  const list = sendQueueData(ctx.state).items[topicId] ?? [];
  const at = list.findIndex((r) => r.id === decodeURIComponent(itemId));
  if (at >= 0) list.splice(at, 1);
  sendJson(ctx.res, 200, { deleted: at >= 0 });
}

export const groupDecide = (state) => (uiData(state).groupDecide ??= { decisions: [], delayMs: 0, fail: false, bodies: [] });

function decide(ctx) {
  const script = groupDecide(ctx.state);
  script.bodies.push(ctx.json);
  const round = Number(ctx.json?.round ?? 0);
  const answer = () => {
    if (ctx.res.writableEnded) return;
    if (script.fail) return sendJson(ctx.res, 500, { error: { message: '决策服务异常' } });
    sendJson(ctx.res, 200, script.decisions[round] ?? { action: 'finish' });
  };
  if (script.delayMs > 0) setTimeout(answer, script.delayMs);
  else answer();
}

function deleteAgent(ctx, id) {
  const data = uiData(ctx.state);
  const at = data.agents.findIndex((a) => a.id === id);
  if (at < 0) return notFound(ctx, '助理');
  data.agents.splice(at, 1);
  sendJson(ctx.res, 200, { ok: true });
}

// an expert package becomes an agent (or refreshes one); the fake keeps the package address it was given
function importExpert(ctx) {
  const body = ctx.json ?? {};
  const data = uiData(ctx.state);
  const fields = { ...(body.agent ?? {}), skills_package: body.skills_package };
  let target = body.agent_id && data.agents.find((a) => a.id === body.agent_id);
  if (target) Object.assign(target, fields, { updated_at: now() });
  else {
    target = { ...fields, id: newId('agent'), created_at: now(), updated_at: now() };
    data.agents.push(target);
  }
  sendJson(ctx.res, 200, { agent_id: target.id });
}

const listOf = (key) => (ctx, id) => sendJson(ctx.res, 200, uiData(ctx.state)[key]?.[id ?? ctx.query.get('topic_id')] ?? []);

export const conversationRoutes = [
  { method: 'POST', path: '/api/agents/ensure-master', handler: ensureMaster },
  { method: 'POST', path: '/api/sessions', handler: createSession },
  { method: 'PUT', path: /^\/api\/sessions\/([^/]+)$/, handler: updateSession },
  { method: 'DELETE', path: /^\/api\/sessions\/([^/]+)$/, handler: deleteSession },
  { method: 'POST', path: /^\/api\/sessions\/([^/]+)\/duplicate$/, handler: duplicateSession },
  { method: 'POST', path: '/api/topics', handler: createTopic },
  { method: 'POST', path: /^\/api\/topics\/([^/]+)\/auto-name$/, handler: autoNameTopic },
  { method: 'GET', path: /^\/api\/topics\/([^/]+)\/members$/, handler: listOf('topicMembers') },
  { method: 'GET', path: '/api/threads', handler: listOf('threads') },
  { method: 'GET', path: /^\/api\/agents\/([^/]+)$/, handler: agent },
  { method: 'POST', path: '/api/agents', handler: createAgent },
  { method: 'POST', path: '/api/agents/import-expert', handler: importExpert },
  { method: 'DELETE', path: /^\/api\/agents\/([^/]+)$/, handler: deleteAgent },
  { method: 'PUT', path: /^\/api\/agents\/([^/]+)$/, handler: updateAgent },
  { method: 'GET', path: '/api/settings', handler: (ctx) => sendJson(ctx.res, 200, uiData(ctx.state).settings ?? {}) },
  { method: 'PUT', path: '/api/settings', handler: putSetting },
  { method: 'POST', path: /^\/api\/topics\/([^/]+)\/members$/, handler: addMember },
  { method: 'DELETE', path: /^\/api\/topics\/([^/]+)\/members\/([^/]+)$/, handler: removeMember },
  { method: 'POST', path: '/api/group/decide', handler: decide },
  { method: 'GET', path: /^\/api\/topics\/([^/]+)\/queue$/, handler: listQueue },
  { method: 'PUT', path: /^\/api\/topics\/([^/]+)\/queue\/([^/]+)$/, handler: putQueued },
  { method: 'DELETE', path: /^\/api\/topics\/([^/]+)\/queue\/([^/]+)$/, handler: deleteQueued },
  // scripted through `ui.suggestion`; nothing to suggest by default
  { method: 'POST', path: /^\/api\/topics\/([^/]+)\/suggest-reply$/, handler: (ctx) => sendJson(ctx.res, 200, uiData(ctx.state).suggestion ?? { suggestion: '', actions: [] }) },
];
