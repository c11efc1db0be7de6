// Conversation messages: records per topic in creation order, and the page's direct tools.
import { sendJson } from '../http-util.js';

const EXISTS = '消息 id 已存在';

const find = (state, id) => state.messages.find((m) => m.id === id);

function list(ctx) {
  const topic = ctx.query.get('topic_id') ?? '';
  const thread = ctx.query.get('thread_id') ?? '';
  sendJson(ctx.res, 200, ctx.state.messages.filter((m) => m.topic_id === topic && (m.thread_id ?? '') === thread));
}

function create(ctx) {
  const record = ctx.json;
  if (!record || typeof record.id !== 'string' || !record.id) return sendJson(ctx.res, 400, { error: { message: '缺少消息 id' } });
  if (find(ctx.state, record.id)) return sendJson(ctx.res, 409, { error: { message: EXISTS } });
  const stored = { ...record, created_at: record.created_at ?? new Date().toISOString() };
  ctx.state.messages.push(stored);
  sendJson(ctx.res, 200, stored);
}

function one(ctx, id) {
  const record = find(ctx.state, id);
  if (!record) return sendJson(ctx.res, 404, { error: { message: '消息不存在' } });
  sendJson(ctx.res, 200, record);
}

function update(ctx, id) {
  const record = find(ctx.state, id);
  if (!record) return sendJson(ctx.res, 404, { error: { message: '消息不存在' } });
  Object.assign(record, ctx.json ?? {});
  sendJson(ctx.res, 200, record);
}

function remove(ctx, id) {
  const i = ctx.state.messages.findIndex((m) => m.id === id);
  if (i < 0) return sendJson(ctx.res, 404, { error: { message: '消息不存在' } });
  ctx.state.messages.splice(i, 1);
  sendJson(ctx.res, 200, { ok: true });
}

// Numbers, + - * / and brackets only; anything else is refused.
export function calculate(expression) {
  const tokens = String(expression).match(/\d+(?:\.\d+)?|[-+*/()]|\S/g) ?? [];
  let at = 0;
  const next = () => tokens[at++];
  const peek = () => tokens[at];
  function factor() {
    const t = next();
    if (t === '-') return -factor();
    if (t === '(') {
      const v = sum();
      if (next() !== ')') throw new Error('括号不匹配');
      return v;
    }
    if (!/^\d/.test(t ?? '')) throw new Error('表达式无效');
    return Number(t);
  }
  function product() {
    let v = factor();
    while (peek() === '*' || peek() === '/') v = next() === '*' ? v * factor() : v / factor();
    return v;
  }
  function sum() {
    let v = product();
    while (peek() === '+' || peek() === '-') v = next() === '+' ? v + product() : v - product();
    return v;
  }
  const value = sum();
  if (at !== tokens.length) throw new Error('表达式无效');
  return value;
}

const TOOLS = {
  calc: (_state, args) => ({ result: calculate(args?.expression ?? '') }),
  mem_save: (state, args) => {
    state.memory[args.key] = args.value ?? '';
    return { result: `已记住 ${args.key}` };
  },
  mem_get: (state, args) => (args.key in state.memory ? { result: state.memory[args.key] } : { error: `没有 ${args.key}` }),
  mem_list: (state) => ({ result: Object.keys(state.memory).join(', ') }),
};

function runTool(ctx) {
  const { tool, args } = ctx.json ?? {};
  const handler = TOOLS[tool];
  if (!handler) return sendJson(ctx.res, 200, { error: `未知工具 ${tool}` });
  try {
    sendJson(ctx.res, 200, handler(ctx.state, args ?? {}));
  } catch (err) {
    sendJson(ctx.res, 200, { error: err.message });
  }
}

export const messageRoutes = [
  { method: 'GET', path: '/api/messages', handler: list },
  { method: 'POST', path: '/api/messages', handler: create },
  { method: 'GET', path: /^\/api\/messages\/([^/]+)$/, handler: one },
  { method: 'PUT', path: /^\/api\/messages\/([^/]+)$/, handler: update },
  { method: 'DELETE', path: /^\/api\/messages\/([^/]+)$/, handler: remove },
  { method: 'POST', path: '/api/tools/run', handler: runTool },
];
