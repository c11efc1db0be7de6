// Content keys a span may carry and what the detail reads from them.
import { pretty } from './jsonView';
import { collectMedia } from './media';
import type { Span } from './spanTree';

const PREFIX = 'quillmar.content.';
export const KEYS = {
  input: `${PREFIX}input`,
  messages: `${PREFIX}messages`,
  tools: `${PREFIX}tools`,
  output: `${PREFIX}output`,
  toolArgs: `${PREFIX}tool_args`,
  toolResult: `${PREFIX}tool_result`,
  requestRaw: `${PREFIX}request_raw`,
  responseRaw: `${PREFIX}response_raw`,
  attempts: `${PREFIX}attempts`,
} as const;

const LABELS: Record<string, string> = {
  [KEYS.input]: '用户原话',
  [KEYS.messages]: '消息上下文',
  [KEYS.tools]: '工具定义',
  [KEYS.output]: '模型输出',
  [KEYS.toolArgs]: '工具参数',
  [KEYS.toolResult]: '工具结果',
  [KEYS.attempts]: '重试记录',
};

export const keyTitle = (key: string) => (LABELS[key] ? `${LABELS[key]}（${key}）` : key);

const KIND_KEYS: Record<string, { request: string[]; response: string[] }> = {
  generation: { request: [KEYS.messages, KEYS.tools], response: [KEYS.output] },
  tool: { request: [KEYS.toolArgs], response: [KEYS.toolResult] },
};

const present = (value: unknown) => value !== undefined && value !== null && value !== '';

export const contentOf = (span: Span): Record<string, unknown> => (span.content && typeof span.content === 'object' ? span.content : {});

/** Keys of a span's content that hold something, for one list of wanted keys. */
export const presentKeys = (span: Span, keys: readonly string[]) => keys.filter((k) => present(contentOf(span)[k]));

export const requestKeys = (span: Span) => presentKeys(span, KIND_KEYS[span.kind ?? '']?.request ?? []);
export const responseKeys = (span: Span) => presentKeys(span, KIND_KEYS[span.kind ?? '']?.response ?? []);

export const hasRaw = (span: Span) => presentKeys(span, [KEYS.requestRaw, KEYS.responseRaw]).length > 0;

/** Content keys not shown by the tool section or the log. */
export function remainingKeys(span: Span, shown: readonly string[]): string[] {
  return Object.keys(contentOf(span)).filter((k) => present(contentOf(span)[k]) && !shown.includes(k) && k !== KEYS.requestRaw && k !== KEYS.responseRaw);
}

export const anyContent = (spans: readonly Span[]) => spans.some((s) => Object.values(contentOf(s)).some(present));

/** The question: the first span's recorded input, else the trace's preview. */
export function questionOf(spans: readonly Span[], preview: unknown): string {
  for (const span of spans) {
    const input = contentOf(span)[KEYS.input];
    if (present(input)) return typeof input === 'string' ? input : JSON.stringify(input);
  }
  return typeof preview === 'string' ? preview : '';
}

/** The final answer: the output of the latest generation span that has one. */
export function answerOf(spans: readonly Span[], startOf: (span: Span) => number): string {
  let best: Span | null = null;
  for (const span of spans) {
    if (span.kind !== 'generation' || !present(contentOf(span)[KEYS.output])) continue;
    if (!best || startOf(span) >= startOf(best)) best = span;
  }
  const output = best ? contentOf(best)[KEYS.output] : '';
  return typeof output === 'string' ? output : JSON.stringify(output);
}

/** A message's text: string content as it is, text parts joined by line breaks, other non-media parts as JSON. */
export function messageText(content: unknown): string {
  if (typeof content === 'string') return content;
  if (!Array.isArray(content)) return content === undefined || content === null ? '' : pretty(content);
  return content
    .filter((part) => collectMedia(part).length === 0)
    .map((part) => {
      const p = part as { type?: string; text?: unknown } | null;
      return p?.type === 'text' && typeof p.text === 'string' ? p.text : pretty(part);
    })
    .join('\n');
}
