// The device's agent traces: a list of summaries and one trace with its spans.
import { sendJson } from '../http-util.js';

function summary(trace) {
  const { spans, ...rest } = trace;
  return rest;
}

function list(ctx) {
  sendJson(ctx.res, 200, { items: ctx.state.traces.map(summary), next_cursor: '' });
}

function show(ctx, id) {
  const trace = ctx.state.traces.find((t) => t.trace_id === id);
  if (!trace) return sendJson(ctx.res, 404, { error: `trace ${id} not found` });
  const withContent = ctx.query.get('content') === '1';
  const spans = (trace.spans ?? []).map((s) => (withContent ? s : { ...s, content: {} }));
  sendJson(ctx.res, 200, { ...trace, spans });
}

export const traceRoutes = [
  { method: 'GET', path: '/api/traces', handler: list },
  { method: 'GET', path: /^\/api\/traces\/([^/]+)$/, handler: show },
];
