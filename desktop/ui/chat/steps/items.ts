// A reply's text cut by its tool steps: reasoning, steps and cards placed at their text anchors,
// consecutive steps merged into chains.
import type { ToolStep } from '../engine/types';
import { readDouyinAccounts, readDouyinWorks } from '../cards/douyin/readers';
import { readSandboxResult } from '../sandbox/sandboxResult';
import { renderKind } from './renderKind';
import { resultObject } from './resultText';

export type ChainEntry = { type: 'reasoning'; text: string } | { type: 'tool'; step: ToolStep };

export type CardKind = 'visual' | 'a2ui' | 'skeleton' | 'douyin-works' | 'douyin-users' | 'sandbox-preview';

export type ReplyItem =
  | { type: 'text'; text: string }
  | { type: 'chain'; entries: ChainEntry[] }
  | { type: 'card'; kind: CardKind; step: ToolStep; chartType?: string };

type Placed = { at: number; item: ChainEntry | Extract<ReplyItem, { type: 'card' }> };

function position(body: string, anchor: string | undefined): number {
  if (!anchor) return 0;
  const at = body.indexOf(anchor);
  return at < 0 ? 0 : at + anchor.length;
}

function chartType(args: unknown): string | undefined {
  const text = typeof args === 'string' ? args : JSON.stringify(args ?? '');
  return /"type"\s*:\s*"([^"]+)"/.exec(text)?.[1];
}

function yieldsCard(step: ToolStep, kind: 'visual' | 'a2ui'): boolean {
  const result = resultObject(step.result);
  if (!result) return false;
  return kind === 'a2ui' ? typeof result.surfaceId === 'string' && Array.isArray(result.messages) : true;
}

/** A finished short-video step whose result lists accounts or works draws as their card, a sandbox page as its box. */
function resultCard(step: ToolStep): Placed['item'] | undefined {
  const kind = renderKind(step);
  if (step.status !== 'success') return undefined;
  if (kind === 'sandbox-preview') return readSandboxResult(step.result) ? { type: 'card', kind, step } : undefined;
  if (kind !== 'douyin-works' && kind !== 'douyin-users' && kind !== 'douyin-search') return undefined;
  if (kind !== 'douyin-works' && readDouyinAccounts(step.result).length > 0) return { type: 'card', kind: 'douyin-users', step };
  if (kind !== 'douyin-users' && readDouyinWorks(step.result).length > 0) return { type: 'card', kind: 'douyin-works', step };
  return undefined;
}

/** A visual or interactive-card step's item; undefined for other steps, null when it is dropped. */
function cardItem(step: ToolStep, isLastOfPending: boolean): Placed['item'] | null | undefined {
  const card = resultCard(step);
  if (card) return card;
  const name = step.name.toLowerCase();
  const kind = name === 'render_visual' ? 'visual' : name === 'render_a2ui' ? 'a2ui' : null;
  if (!kind) return undefined;
  if (step.status === 'running' || (isLastOfPending && !yieldsCard(step, kind)))
    return { type: 'card', kind: 'skeleton', step, chartType: chartType(step.args) };
  if (step.status === 'success' && yieldsCard(step, kind)) return { type: 'card', kind, step };
  return null;
}

export function buildItems(body: string, steps: ToolStep[], reasoning: string, pending: boolean): ReplyItem[] {
  const placed: Placed[] = [];
  const addReasoning = (text: string, at: number) => {
    if (text.trim()) placed.push({ at, item: { type: 'reasoning', text } });
  };
  // Reasoning is cut between the steps only when every step says where it started.
  const cut = steps.length > 0 && steps.every((step) => typeof step.reasoningAt === 'number');
  if (!cut) addReasoning(reasoning, 0);
  let from = 0;
  steps.forEach((step, index) => {
    const at = position(body, step.textAnchor);
    if (cut) {
      const to = Math.max(from, step.reasoningAt ?? from);
      addReasoning(reasoning.slice(from, to), at);
      from = to;
    }
    const card = cardItem(step, pending && index === steps.length - 1);
    if (card !== null) placed.push({ at, item: card ?? { type: 'tool', step } });
  });
  if (cut) addReasoning(reasoning.slice(from), position(body, steps.at(-1)?.textAnchor));
  placed.sort((a, b) => a.at - b.at);
  return mergeWithText(body, placed);
}

function mergeWithText(body: string, placed: Placed[]): ReplyItem[] {
  const items: ReplyItem[] = [];
  let from = 0;
  const pushText = (text: string) => {
    if (text.trim()) items.push({ type: 'text', text });
  };
  for (const { at, item } of placed) {
    if (at > from) {
      pushText(body.slice(from, at));
      from = at;
    }
    const last = items.at(-1);
    if (item.type === 'card') items.push(item);
    else if (last?.type === 'chain') last.entries.push(item);
    else items.push({ type: 'chain', entries: [item] });
  }
  pushText(body.slice(from));
  return items;
}
