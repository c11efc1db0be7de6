// How the topic panel groups an agent's sessions and writes their times. Calendar days are the
// local ones of the page.
import { recordTime } from '../../shell/state/agents';

export interface SessionRow {
  id: string;
  title?: string;
  agent_id?: string;
  updated_at?: string | number;
  created_at?: string | number;
  awaiting_input?: boolean;
  pinned?: boolean;
  entry_key?: string;
  is_legacy_group?: boolean;
}

export const SECTION_KEYS = ['awaiting', 'pinned', 'today', 'yesterday', 'earlier'] as const;
export type SectionKey = (typeof SECTION_KEYS)[number];

export const SECTION_LABELS: Record<SectionKey, string> = {
  awaiting: '等你确认',
  pinned: '置顶',
  today: '今天',
  yesterday: '昨天',
  earlier: '更早',
};

const CHANNEL_PREFIX = 'channel:';

export const isChannelSession = (session: { entry_key?: string }) => !!session.entry_key?.startsWith(CHANNEL_PREFIX);

export function isWeChatSession(session: { entry_key?: string }): boolean {
  if (!isChannelSession(session)) return false;
  const platform = session.entry_key!.slice(CHANNEL_PREFIX.length).toLowerCase();
  return platform.includes('weixin') || platform.includes('wechat');
}

const startOfDay = (time: number) => {
  const day = new Date(time);
  day.setHours(0, 0, 0, 0);
  return day.getTime();
};

/** Calendar days from `time` to `now` (0 = same day); NaN when there is no valid time. */
export function calendarDaysBefore(time: number, now: number): number {
  if (!time) return NaN;
  return Math.round((startOfDay(now) - startOfDay(time)) / 86_400_000);
}

export function sectionOf(session: SessionRow, now: number): SectionKey {
  if (isChannelSession(session)) return 'pinned';
  if (session.awaiting_input) return 'awaiting';
  if (session.pinned) return 'pinned';
  const days = calendarDaysBefore(recordTime(session), now);
  if (days <= 0) return 'today';
  if (days === 1) return 'yesterday';
  return 'earlier';
}

export interface Section {
  key: SectionKey;
  label: string;
  sessions: SessionRow[];
}

/** Non-empty sections in their fixed order; channel sessions first inside theirs, else the list's order. */
export function groupSessions(sessions: SessionRow[], now: number): Section[] {
  return SECTION_KEYS.map((key) => {
    const inSection = sessions.filter((session) => sectionOf(session, now) === key);
    const ordered = [...inSection.filter(isChannelSession), ...inSection.filter((s) => !isChannelSession(s))];
    return { key, label: SECTION_LABELS[key], sessions: ordered };
  }).filter((section) => section.sessions.length > 0);
}

const pad = (n: number) => String(n).padStart(2, '0');

/** HH:mm for today and yesterday, M/D earlier this year, else YYYY/M/D. */
export function rowTimeText(value: string | number | undefined, now: number): string {
  const time = recordTime({ updated_at: value });
  if (!time) return '';
  const date = new Date(time);
  const days = calendarDaysBefore(time, now);
  if (days <= 1) return `${pad(date.getHours())}:${pad(date.getMinutes())}`;
  const monthDay = `${date.getMonth() + 1}/${date.getDate()}`;
  return date.getFullYear() === new Date(now).getFullYear() ? monthDay : `${date.getFullYear()}/${monthDay}`;
}

export const COLLAPSED_KEY = 'agent.topic.sections.collapsed';

export function readCollapsed(raw: string | null): Set<SectionKey> {
  try {
    const list: unknown = JSON.parse(raw ?? '[]');
    if (!Array.isArray(list)) return new Set();
    return new Set(list.filter((key): key is SectionKey => SECTION_KEYS.includes(key) && key !== 'awaiting'));
  } catch {
    return new Set();
  }
}

/** The panel lists the agent's own sessions, without legacy or group sessions. */
export function listedSessions(sessions: SessionRow[], agentId: string, isGroup: (id: string) => boolean): SessionRow[] {
  return sessions.filter((session) => session.agent_id === agentId && !session.is_legacy_group && !isGroup(session.id));
}
