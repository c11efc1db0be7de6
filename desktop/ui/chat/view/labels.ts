// Duration and usage lines under a reply.
import { VIEW_TEXT } from './texts';

export function secondsLabel(ms: number): string {
  const total = Math.floor(ms / 1000);
  const minutes = Math.floor(total / 60);
  return minutes > 0 ? `${minutes}m ${total % 60}s` : `${total}s`;
}

export function durationLabel(ms: number): string {
  return VIEW_TEXT.durationPrefix + (ms < 1000 ? VIEW_TEXT.underOneSecond : secondsLabel(ms));
}

export function tokenCount(total: number): string {
  return total < 1000 ? String(total) : `${(total / 1000).toFixed(1)}k`;
}

export interface Usage {
  total?: number;
  prompt?: number;
  completion?: number;
}

const number = (value: unknown): number | undefined => (typeof value === 'number' && Number.isFinite(value) ? value : undefined);

export function readUsage(usage: unknown): Usage {
  if (typeof usage !== 'object' || usage === null) return {};
  const record = usage as Record<string, unknown>;
  const prompt = number(record.prompt_tokens);
  const completion = number(record.completion_tokens);
  const total = number(record.total_tokens) ?? (prompt !== undefined || completion !== undefined ? (prompt ?? 0) + (completion ?? 0) : undefined);
  return { total, prompt, completion };
}

/** "已完成 · 15 tokens"; the state reads "未完成" when the body is a warning. */
export function usageLabel(body: string, usage: Usage): string {
  const state = body.trimStart().startsWith('⚠️') ? VIEW_TEXT.unfinished : VIEW_TEXT.finished;
  return usage.total === undefined ? state : `${state} · ${tokenCount(usage.total)} tokens`;
}

export function usageTitle(usage: Usage): string | undefined {
  if (usage.prompt === undefined && usage.completion === undefined) return undefined;
  return VIEW_TEXT.usageTitle(usage.prompt ?? 0, usage.completion ?? 0);
}
