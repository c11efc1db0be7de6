// Which speaker a turn of a group goes to.
import { HANDOFF_NOTICE } from './historyPayload';
import { isRecord, isNonBlank, type ChatMessage, type Interrupt } from './types';

export type Route = { kind: 'supervisor' } | { kind: 'member'; memberId: string };

/** A tool result that hands the turn back to the supervisor. */
export function isHandoff(result: unknown): boolean {
  let value = result;
  if (typeof value === 'string') {
    try {
      value = JSON.parse(value);
    } catch {
      return false;
    }
  }
  return isRecord(value) && value.type === 'boss_handoff' && isNonBlank(value.capability) && isNonBlank(value.task_summary);
}

const visibleAssistant = (m: ChatMessage) => m.role === 'assistant' && m.kind !== HANDOFF_NOTICE && (m.content !== '' || !!m.interrupt);

/** Walking back: a hand-over result goes to the supervisor; else the first visible assistant speaker, if a member. */
export function routeTurn(messages: ChatMessage[], memberIds: string[]): Route {
  return latestSpeaker(messages, memberIds).route;
}

/** Whether the latest speaker handed the turn back to the supervisor. */
export const handedOver = (messages: ChatMessage[]): boolean => latestSpeaker(messages, []).handoff;

function latestSpeaker(messages: ChatMessage[], memberIds: string[]): { route: Route; handoff: boolean } {
  for (let i = messages.length - 1; i >= 0; i--) {
    const m = messages[i];
    if (m.role === 'assistant' && m.tools?.some((t) => isHandoff(t.result))) return { route: { kind: 'supervisor' }, handoff: true };
    if (visibleAssistant(m)) return { route: m.agentId && memberIds.includes(m.agentId) ? { kind: 'member', memberId: m.agentId } : { kind: 'supervisor' }, handoff: false };
  }
  return { route: { kind: 'supervisor' }, handoff: false };
}

/** Questions answered on the main conversation even in a group. */
export function isCheckpoint(interrupt: Interrupt): boolean {
  const values = (interrupt.questions ?? []).flatMap((q) => (q?.options ?? []).map((o) => String(o?.value ?? '')));
  const set = new Set(values);
  if (values.length === 2 && set.size === 2 && set.has('boss_scene:silicon_plan') && set.has('boss_scene:direct_reply')) return true;
  if (values.length >= 2 && set.size === values.length && values.every((v) => /^intent_candidate:.+/.test(v))) return true;
  return set.has('businessplan:prerequisite:retry');
}
