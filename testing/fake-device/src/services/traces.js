// The device's agent traces: a filtered, paged list of summaries, one trace with its spans, and
// the media a trace recorded (`state.traceMedia`: sha256 → { mime, base64 }).
import { sendJson } from '../http-util.js';

export const TRACE_PAGE_SIZE = 50;

function summary(trace) {
  const { spans, ...rest } = trace;
  return rest;
}

function matches(trace, query) {
  const status = query.get('status');
  const kind = query.get('root_kind');
  const agent = query.get('agent_id');
  const min = Number(query.get('min_duration_ms') ?? '');
  const since = query.get('since');
  if (status && trace.status !== status) return false;
  if (kind && trace.root_kind !== kind) return false;
  if (agent && trace.agent_id !== agent) return false;
  if (query.has('min_duration_ms') && (trace.duration_ms ?? 0) < min) return false;
  if (since && Date.parse(trace.started_at) < Date.parse(since)) return false;
  return true;
}

// The cursor is the index of the next summary; a page holds `limit`, else `state.tracePageSize` items.
function list(ctx) {
  const size = Number(ctx.query.get('limit')) || ctx.state.tracePageSize || TRACE_PAGE_SIZE;
  const found = ctx.state.traces.filter((t) => matches(t, ctx.query));
  const start = Number(ctx.query.get('cursor')) || 0;
  const end = start + size;
  sendJson(ctx.res, 200, { items: found.slice(start, end).map(summary), next_cursor: end < found.length ? String(end) : '' });
}

function show(ctx, id) {
  const trace = ctx.state.traces.find((t) => t.trace_id === id);
  if (!trace) return sendJson(ctx.res, 404, { error: `trace ${id} not found` });
  const withContent = ctx.query.get('content') === '1';
  const spans = (trace.spans ?? []).map((s) => (withContent ? s : { ...s, content: {} }));
  sendJson(ctx.res, 200, { ...trace, spans });
}

function media(ctx, id, sha) {
  const item = ctx.state.traceMedia?.[sha];
  if (!item || !ctx.state.traces.some((t) => t.trace_id === id)) return sendJson(ctx.res, 404, { error: 'media not found' });
  const body = Buffer.from(item.base64, 'base64');
  ctx.res.writeHead(200, { 'Content-Type': item.mime, 'Content-Length': body.length });
  ctx.res.end(body);
}

export const traceRoutes = [
  { method: 'GET', path: '/api/traces', handler: list },
  { method: 'GET', path: /^\/api\/traces\/([^/]+)\/media\/([^/]+)$/, handler: media },
  { method: 'GET', path: /^\/api\/traces\/([^/]+)$/, handler: show },
];
