// W3C trace context for chat frames. A chat sent right after a tracked click reuses that click's
// trace once, so the device's trace lines up with what the user did.

export interface Trace {
  traceId: string;
  spanId: string;
}

export const CLICK_TRACE_WINDOW_MS = 3000;
const REMEMBERED_CONVERSATIONS = 200;

function randomHex(bytes: number): string {
  const values = new Uint8Array(bytes);
  crypto.getRandomValues(values);
  return Array.from(values, (v) => v.toString(16).padStart(2, '0')).join('');
}

export const newTrace = (): Trace => ({ traceId: randomHex(16), spanId: randomHex(8) });

let lastClick: (Trace & { at: number; used: boolean }) | null = null;
const conversationTraces = new Map<string, string>();

/** A tracked click starts a new trace; returns its id. */
export function startClickTrace(now = Date.now()): string {
  lastClick = { ...newTrace(), at: now, used: false };
  return lastClick.traceId;
}

/** The trace of a click within the last 3 s, for usage events. */
export function recentClickTraceId(now = Date.now()): string | undefined {
  return lastClick && now - lastClick.at <= CLICK_TRACE_WINDOW_MS ? lastClick.traceId : undefined;
}

/** The trace for a chat frame: a recent click's trace if no chat has used it yet, else a new one. */
export function takeChatTrace(now = Date.now()): Trace {
  if (lastClick && !lastClick.used && now - lastClick.at <= CLICK_TRACE_WINDOW_MS) {
    lastClick.used = true;
    return { traceId: lastClick.traceId, spanId: lastClick.spanId };
  }
  return newTrace();
}

export const traceparent = (trace: Trace): string => `00-${trace.traceId}-${trace.spanId}-01`;

export function rememberConversationTrace(convId: string, traceId: string): void {
  conversationTraces.delete(convId);
  conversationTraces.set(convId, traceId);
  if (conversationTraces.size > REMEMBERED_CONVERSATIONS) {
    conversationTraces.delete(conversationTraces.keys().next().value!);
  }
}

export const conversationTraceId = (convId: string): string | undefined => conversationTraces.get(convId);

/** Forgets every trace (tests). */
export function resetTraces(): void {
  lastClick = null;
  conversationTraces.clear();
}
