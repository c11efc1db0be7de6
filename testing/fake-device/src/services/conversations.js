// Conversation records the chat screen writes and reads besides messages: sessions, topics,
// threads, topic members, one agent and the global settings (group members).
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
  if (typeof body.agent_id !== 'string' || !body.agent_id) return sendJson(ctx.res, 400, { error: { message: '缺少 agent_id' } });
  const session = { id: newId('session'), agent_id: body.agent_id, title: String(body.title ?? ''), created_at: now(), updated_at: now() };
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
  const created = { ...body, id: newId('agent'), created_at: now(), updated_at: now() };
  uiData(ctx.state).agents.push(created);
  sendJson(ctx.res, 200, created);
}

function updateAgent(ctx, id) {
  const found = uiData(ctx.state).agents.find((a) => a.id === id);
  if (!found) return notFound(ctx, '助理');
  Object.assign(found, ctx.json ?? {}, { id, updated_at: now() });
  sendJson(ctx.res, 200, found);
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
];
