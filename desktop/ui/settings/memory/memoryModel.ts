import { beijingDate, pad2, wallParts } from '../../shared/time/beijing';

// Memories as the page names, filters, sorts and dates them.

export interface Memory {
  id: string;
  category?: string;
  title?: string;
  content?: string;
  subject?: string;
  created_at?: string;
  updated_at?: string;
  source?: string;
  source_kind?: string;
  evidence?: string;
  source_topic_title?: string;
}

export interface JournalEntry {
  op?: string;
  category?: string;
  title?: string;
  before?: string;
  after?: string;
  created_at?: string;
  source?: string;
  source_kind?: string;
}

export type CategoryKey = 'identity' | 'context' | 'preference' | 'experience' | 'activity';

export const CATEGORIES: readonly { key: CategoryKey; label: string; bg: string; fg: string; dot: string }[] = [
  { key: 'identity', label: '身份', bg: '#E6F1FB', fg: '#0C447C', dot: '#378ADD' },
  { key: 'context', label: '情景', bg: '#EEEDFE', fg: '#3C3489', dot: '#7F77DD' },
  { key: 'preference', label: '偏好', bg: '#FBEAF0', fg: '#72243E', dot: '#D4537E' },
  { key: 'experience', label: '经验', bg: '#FAEEDA', fg: '#633806', dot: '#BA7517' },
  { key: 'activity', label: '活动', bg: '#F1EFE8', fg: '#444441', dot: '#888780' },
];

export function categoryOf(key: string | undefined) {
  return CATEGORIES.find((entry) => entry.key === key) ?? CATEGORIES[0];
}

const SOURCE_KINDS: Record<string, string> = { boss_said: '你说过的', review: '助理根据对话整理的', boss_manual: '你自己改的' };
const LEGACY_SOURCES: Record<string, string> = { 员工主动记下: '你说过的', 对话后自动记下: '助理根据对话整理的', 老板手动操作: '你自己改的' };
const EVIDENCE: Record<string, string> = { boss_said: '你说的', boss_picked: '你点选的' };

export function sourceWording(entry: { source_kind?: string; source?: string }): string {
  if (entry.source_kind && SOURCE_KINDS[entry.source_kind]) return SOURCE_KINDS[entry.source_kind];
  const source = entry.source ?? '';
  return LEGACY_SOURCES[source] ?? source;
}

/** Evidence for memories not edited by hand, else the source; plus the topic it came from. */
export function sourceLine(memory: Memory): string {
  const manual = sourceWording(memory) === '你自己改的';
  const origin = (!manual && memory.evidence && EVIDENCE[memory.evidence]) || sourceWording(memory);
  const topic = memory.source_topic_title?.trim() ? `来自「${memory.source_topic_title.trim()}」` : '';
  return [origin, topic].filter(Boolean).join(' · ');
}

const OPS: Record<string, string> = { add: '记住了', edit: '改成', delete: '忘掉了', evict: '不再记' };

export function journalLine(entry: JournalEntry): { op: string; text: string } {
  const op = OPS[entry.op ?? ''] ?? entry.op ?? '';
  const value = entry.op === 'delete' || entry.op === 'evict' ? entry.before : entry.after;
  const text = `${categoryOf(entry.category).label} · ${entry.title ?? ''}${value ? `：${value}` : ''}`;
  return { op, text };
}

const instantOf = (text: string | undefined) => {
  const time = text ? Date.parse(text) : NaN;
  return Number.isNaN(time) ? undefined : time;
};

/** Today "HH:MM", yesterday "昨天", else "MM/DD", all by Beijing dates. */
export function relativeTime(text: string | undefined, now = Date.now()): string {
  const instant = instantOf(text);
  if (instant === undefined) return '';
  const wall = wallParts(instant)!;
  const day = beijingDate(instant);
  if (day === beijingDate(now)) return `${pad2(wall.hour)}:${pad2(wall.minute)}`;
  if (day === beijingDate(now - 86400000)) return '昨天';
  return `${pad2(wall.month)}/${pad2(wall.day)}`;
}

export function cardDate(text: string | undefined): string {
  const instant = instantOf(text);
  return instant === undefined ? '' : beijingDate(instant)!.replaceAll('-', '/');
}

export function updatedToday(memories: readonly Memory[], now = Date.now()): number {
  const today = beijingDate(now);
  return memories.filter((memory) => {
    const instant = instantOf(memory.updated_at);
    return instant !== undefined && beijingDate(instant) === today;
  }).length;
}

export const ALL_SUBJECTS = '全部';
export const PERSONAL = '个人通用';

export function subjectChoices(memories: readonly Memory[]): string[] {
  const subjects = [...new Set(memories.map((memory) => memory.subject?.trim()).filter((subject): subject is string => !!subject))].sort();
  return subjects.length ? [ALL_SUBJECTS, PERSONAL, ...subjects] : [];
}

export interface ListQuery {
  category?: CategoryKey;
  search: string;
  subject: string;
  sort: 'created' | 'updated';
}

export function filterMemories(memories: readonly Memory[], query: ListQuery): Memory[] {
  const needle = query.search.trim().toLowerCase();
  const time = (memory: Memory) => instantOf(query.sort === 'created' ? memory.created_at : memory.updated_at) ?? 0;
  return memories
    .filter((memory) => !query.category || categoryOf(memory.category).key === query.category)
    .filter((memory) => !needle || `${memory.content ?? ''}`.toLowerCase().includes(needle) || `${memory.title ?? ''}`.toLowerCase().includes(needle))
    .filter((memory) => {
      if (query.subject === ALL_SUBJECTS || !query.subject) return true;
      if (query.subject === PERSONAL) return !memory.subject?.trim();
      return memory.subject?.trim() === query.subject;
    })
    .sort((a, b) => time(b) - time(a));
}

/** Labels of the categories the assistant should ask about, in the categories' order. */
export function missingCategories(memories: readonly Memory[]): string[] {
  const present = new Set(memories.map((memory) => categoryOf(memory.category).key));
  return CATEGORIES.filter((entry) => entry.key !== 'activity' && !present.has(entry.key)).map((entry) => entry.label);
}

export const quoted = (labels: readonly string[]) => labels.map((label) => `「${label}」`).join('');

export function fillGapsMessage(labels: readonly string[]): string {
  return `我想让你更了解我。请围绕${quoted(labels)}问我几个问题，一次问一个，我回答后帮我记下来。`;
}

export function overviewHeadline(memories: readonly Memory[]): string {
  const identities = memories.filter((memory) => categoryOf(memory.category).key === 'identity').slice(0, 3);
  return identities.length ? identities.map((memory) => memory.content ?? '').join(' · ') : '多聊聊你的店，助理会慢慢记住';
}
