// The step tree: spans nested by parent, each listed once (cycles included), as flat rows with
// depth and the bar geometry of a waterfall.

export interface Span {
  span_id: string;
  parent_span_id?: string;
  kind?: string;
  name?: string;
  agent_id?: string;
  started_at?: string | number;
  ended_at?: string | number;
  duration_ms?: number;
  ttft_ms?: number;
  status?: string;
  status_msg?: string;
  source?: string;
  links?: string[];
  attrs?: Record<string, unknown>;
  content?: Record<string, unknown>;
}

export interface SpanRow {
  span: Span;
  depth: number;
  offset: number;
  width: number;
}

export const MIN_BAR_PERCENT = 0.5;

export const timeOf = (value: unknown): number => {
  if (typeof value === 'number') return value;
  const t = Date.parse(String(value ?? ''));
  return Number.isNaN(t) ? 0 : t;
};

const durationOf = (span: Span) => (typeof span.duration_ms === 'number' && span.duration_ms > 0 ? span.duration_ms : 0);

/** Earliest start and length (at least 1 ms) of the spans' window. */
export function spanWindow(spans: readonly Span[], startOf = (span: Span) => timeOf(span.started_at)): { start: number; length: number } {
  if (!spans.length) return { start: 0, length: 1 };
  let start = Infinity;
  let end = -Infinity;
  for (const span of spans) {
    const s = startOf(span);
    start = Math.min(start, s);
    end = Math.max(end, span.ended_at !== undefined ? timeOf(span.ended_at) : -Infinity, s + durationOf(span));
  }
  return { start, length: Math.max(1, end - start) };
}

export function barGeometry(
  span: Span,
  window: { start: number; length: number },
  start = timeOf(span.started_at),
): { offset: number; width: number } {
  const offset = Math.min(100, Math.max(0, ((start - window.start) / window.length) * 100));
  const width = Math.min(Math.max((durationOf(span) / window.length) * 100, MIN_BAR_PERCENT), 100 - offset);
  return { offset, width };
}

export function buildSpanRows(spans: readonly Span[]): SpanRow[] {
  const starts = new Map(spans.map((s) => [s, timeOf(s.started_at)]));
  const startOf = (span: Span) => starts.get(span)!;
  const byStart = [...spans].sort((a, b) => startOf(a) - startOf(b));
  const ids = new Set(spans.map((s) => s.span_id));
  const children = new Map<string, Span[]>();
  const roots: Span[] = [];
  for (const span of byStart) {
    const parent = span.parent_span_id;
    if (!parent || parent === span.span_id || !ids.has(parent)) roots.push(span);
    else {
      const siblings = children.get(parent);
      if (siblings) siblings.push(span);
      else children.set(parent, [span]);
    }
  }
  const window = spanWindow(spans, startOf);
  const rows: SpanRow[] = [];
  const visited = new Set<Span>();
  const walk = (root: Span) => {
    // An explicit stack keeps ten thousand nested spans off the call stack.
    const stack: { span: Span; depth: number }[] = [{ span: root, depth: 0 }];
    while (stack.length) {
      const { span, depth } = stack.pop()!;
      if (visited.has(span)) continue;
      visited.add(span);
      rows.push({ span, depth, ...barGeometry(span, window, startOf(span)) });
      const kids = children.get(span.span_id) ?? [];
      for (let i = kids.length - 1; i >= 0; i -= 1) stack.push({ span: kids[i], depth: depth + 1 });
    }
  };
  roots.forEach(walk);
  // Spans in a parent cycle are reached from no root: each unvisited one starts a tree of its own.
  for (const span of byStart) if (!visited.has(span)) walk(span);
  return rows;
}
