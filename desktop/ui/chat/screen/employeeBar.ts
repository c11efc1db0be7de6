// The switcher between employees above the chat header: one item per agent with its target
// session and mark, and which items fit beside the "还有 {n} 位" button.
import { defaultSession, orderAgents, recordTime, type AgentRecord } from '../../shell/state/agents';
import type { SessionRow } from '../topics/sections';

export type Mark = 'awaiting' | 'new' | 'none';

export interface BarItem {
  agent: AgentRecord;
  target: SessionRow | undefined;
  mark: Mark;
}

export const BAR_GAP = 4;
export const SEEN_KEY = 'chat.sessionSeen';
export const HIDE_NAMES_KEY = 'chat.employeeBar.hideNames';

const URGENCY: Record<Mark, number> = { awaiting: 0, new: 1, none: 2 };

export function barItems(agents: AgentRecord[], sessions: SessionRow[], activeSessionId: string | null, seen: Record<string, string | number>): BarItem[] {
  const ordered = orderAgents(agents, sessions);
  const masterFirst = [...ordered.filter((a) => a.role === 'master'), ...ordered.filter((a) => a.role !== 'master')];
  return masterFirst.map((agent) => {
    const own = sessions.filter((s) => s.agent_id === agent.id);
    const awaiting = own.filter((s) => s.awaiting_input && s.id !== activeSessionId).sort((a, b) => recordTime(b) - recordTime(a))[0];
    const updatedSinceSeen = own.some((s) => s.id !== activeSessionId && s.id in seen && recordTime(s) > recordTime({ updated_at: seen[s.id] }));
    const mark: Mark = awaiting ? 'awaiting' : updatedSinceSeen ? 'new' : 'none';
    return { agent, target: awaiting ?? defaultSession(agent.id, own), mark };
  });
}

/**
 * The items shown in the bar, in bar order: all when they fit; else the first, then the active
 * agent's, then the others by urgency, while they fit beside the more button.
 */
export function visibleItems(items: BarItem[], widths: number[], available: number, moreWidth: number, activeAgentId: string | null): number[] {
  const total = widths.reduce((sum, w) => sum + w, 0) + BAR_GAP * Math.max(0, items.length - 1);
  if (total <= available) return items.map((_, i) => i);
  const wanted = [0, items.findIndex((item) => item.agent.id === activeAgentId)];
  const rest = items.map((_, i) => i).filter((i) => !wanted.includes(i)).sort((a, b) => URGENCY[items[a].mark] - URGENCY[items[b].mark] || a - b);
  const chosen: number[] = [];
  let used = moreWidth;
  for (const i of [...wanted.filter((i) => i >= 0), ...rest]) {
    if (chosen.includes(i)) continue;
    const cost = widths[i] + BAR_GAP;
    if (chosen.length > 0 && used + cost > available) continue;
    chosen.push(i);
    used += cost;
  }
  return chosen.sort((a, b) => a - b);
}

/** The dot of the dropdown button: the most urgent hidden mark. */
export function hiddenMark(items: BarItem[], shown: number[]): Mark {
  return items.filter((_, i) => !shown.includes(i)).reduce<Mark>((best, item) => (URGENCY[item.mark] < URGENCY[best] ? item.mark : best), 'none');
}

export const itemLabel = (name: string, mark: Mark) => name + (mark === 'awaiting' ? '，在等你回答' : mark === 'new' ? '，有新消息' : '');
