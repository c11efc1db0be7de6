import { useQuery } from '@tanstack/react-query';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useMemo, useRef, useState } from 'react';
import { queries, saveMemorySettings } from '../../shell/api';
import { useBrandStore } from '../../shell/session';
import { useUiStore } from '../../shell/state';
import { masterAgentId, handOverToChat } from '../../shared/chat/handOver';
import { notices } from '../../shell/state';
import { MemoryCard } from './MemoryCard';
import {
  ALL_SUBJECTS,
  CATEGORIES,
  categoryOf,
  fillGapsMessage,
  filterMemories,
  journalLine,
  missingCategories,
  overviewHeadline,
  quoted,
  relativeTime,
  sourceWording,
  subjectChoices,
  updatedToday,
  type CategoryKey,
  type JournalEntry,
  type Memory,
} from './memoryModel';

type Tab = 'home' | CategoryKey;

const listOf = <T,>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

export default function MemoryScreen() {
  const memories = listOf<Memory>(useQuery(queries.memories()).data);
  const settings = useQuery(queries.memorySettings()).data as { auto_review?: boolean } | undefined;
  const [tab, setTab] = useState<Tab>('home');
  const [search, setSearch] = useState('');
  const [subject, setSubject] = useState(ALL_SUBJECTS);
  const [sort, setSort] = useState<'created' | 'updated'>('created');
  const [grid, setGrid] = useState(true);
  const subjects = subjectChoices(memories);
  const counts = new Map(CATEGORIES.map((entry) => [entry.key, memories.filter((memory) => categoryOf(memory.category).key === entry.key).length]));
  const autoReview = settings?.auto_review !== false;
  const overview = tab === 'home' && !search.trim() && subject === ALL_SUBJECTS && memories.length > 0;

  return (
    <div className="flex h-full min-h-0 bg-background text-foreground" data-testid="memory-view">
      <nav className="flex w-52 shrink-0 flex-col border-r border-border p-3 text-sm">
        <button type="button" className="mb-3 text-left text-muted-foreground" onClick={() => useUiStore.getState().setTab('home')}>
          返回首页
        </button>
        {([['home', '首页']] as [Tab, string][]).concat(CATEGORIES.map((entry) => [entry.key, entry.label])).map(([key, label]) => (
          <button key={key} type="button" aria-current={tab === key ? 'page' : undefined} className={`flex items-center rounded px-2 py-1.5 text-left ${tab === key ? 'bg-accent' : ''}`} onClick={() => setTab(key)}>
            {key !== 'home' && <span className="mr-2 h-2 w-2 rounded-full" style={{ background: categoryOf(key).dot }} />}
            {label}
            {key !== 'home' && key !== 'activity' && <span className="ml-auto text-xs text-muted-foreground">{counts.get(key)}</span>}
          </button>
        ))}
        <label className="mt-auto flex flex-col gap-1 rounded-md border border-border p-2">
          <span className="flex items-center justify-between">
            自动记住聊过的事
            <input
              type="checkbox"
              role="switch"
              aria-label="自动记住聊过的事"
              checked={autoReview}
              onChange={(event) => void saveMemorySettings({ auto_review: event.target.checked }).catch(() => undefined)}
            />
          </span>
          <span className="text-xs text-muted-foreground">{autoReview ? '聊天后会把你的偏好和店里的情况记下来，下次不用再说' : '已关闭，只有你说「记住…」时才会记'}</span>
        </label>
      </nav>
      <main className="flex min-w-0 flex-1 flex-col">
        <div className="flex flex-wrap items-center gap-2 border-b border-border px-4 py-2 text-sm">
          <input className="w-56 rounded-md border border-border bg-background px-2 py-1" placeholder="搜索" aria-label="搜索" value={search} onChange={(event) => setSearch(event.target.value)} />
          {subjects.length > 0 && (
            <select aria-label="按业务看" title="按业务看" className="rounded-md border border-border bg-background px-2 py-1" value={subject} onChange={(event) => setSubject(event.target.value)}>
              {subjects.map((entry) => (
                <option key={entry}>{entry}</option>
              ))}
            </select>
          )}
          <button type="button" className="rounded-md border border-border px-2 py-1">
            清理记忆
          </button>
          <select aria-label="排序方式" title="排序方式" className="rounded-md border border-border bg-background px-2 py-1" value={sort} onChange={(event) => setSort(event.target.value as 'created' | 'updated')}>
            <option value="created">创建时间</option>
            <option value="updated">更新时间</option>
          </select>
          <button type="button" className="rounded-md border border-border px-2 py-1" onClick={() => setGrid(!grid)}>
            {grid ? '列表视图' : '网格视图'}
          </button>
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto p-4">
          {overview ? (
            <Overview memories={memories} counts={counts} onTab={setTab} />
          ) : tab === 'activity' && !search.trim() ? (
            <Journal limit={100} />
          ) : (
            <MemoryList memories={filterMemories(memories, { category: tab === 'home' ? undefined : tab, search, subject, sort })} grid={grid} empty={search.trim() ? '没找到相关内容' : tab === 'home' ? '助理还没记下什么' : `还没记下${categoryOf(tab).label}`} />
          )}
        </div>
      </main>
    </div>
  );
}

function Overview({ memories, counts, onTab }: { memories: Memory[]; counts: Map<CategoryKey, number>; onTab(tab: Tab): void }) {
  const avatar = useBrandStore((state) => state.brand.branding.bossAvatar);
  const byCategory = (key: CategoryKey) => memories.filter((memory) => categoryOf(memory.category).key === key);
  const missing = missingCategories(memories);
  const experience = [...byCategory('experience')].sort((a, b) => Date.parse(b.updated_at ?? '') - Date.parse(a.updated_at ?? ''))[0];
  const card = (key: CategoryKey, title: string, link: string | null, body: React.ReactNode) => (
    <section className="rounded-lg border border-border p-3" data-card={key}>
      <div className="mb-2 flex items-center gap-2 text-sm font-medium">
        {title}
        {link && <span className="text-xs text-muted-foreground">{link}</span>}
        <button type="button" className="ml-auto text-xs text-primary" onClick={() => onTab(key)}>
          {`全部 ${counts.get(key) ?? 0}`}
        </button>
      </div>
      {byCategory(key).length ? body : <div className="text-sm text-muted-foreground">还没有记下</div>}
    </section>
  );
  return (
    <div className="space-y-4" data-testid="memory-overview">
      <section className="flex items-center gap-4 rounded-lg border border-border p-4">
        {avatar ? <img src={avatar} alt="" className="h-12 w-12 rounded-full" /> : <span className="flex h-12 w-12 items-center justify-center rounded-full bg-accent text-lg">店</span>}
        <div className="min-w-0 flex-1">
          <h2 className="font-semibold">助理眼中的你</h2>
          <div className="truncate text-sm text-muted-foreground" data-testid="memory-headline">
            {overviewHeadline(memories)}
          </div>
          <div className="mt-2 flex flex-wrap gap-2 text-xs">
            {(['identity', 'preference', 'context', 'experience'] as CategoryKey[]).map((key) => {
              const category = categoryOf(key);
              return (
                <button key={key} type="button" className="rounded-full px-2 py-0.5" style={{ background: category.bg, color: category.fg }} onClick={() => onTab(key)}>
                  {`${category.label} ${counts.get(key) ?? 0}`}
                </button>
              );
            })}
          </div>
        </div>
        <div className="text-right text-sm">
          <div className="text-2xl font-semibold">{memories.length}</div>
          <div className="text-xs text-muted-foreground">{`今天新记 ${updatedToday(memories)} 条`}</div>
        </div>
      </section>
      {missing.length > 0 && <GapPrompt labels={missing} />}
      <div className="grid grid-cols-2 gap-3">
        {card('identity', '身份', null, byCategory('identity').slice(0, 3).map((memory) => (
          <div key={memory.id} className="text-sm">
            <span className="text-muted-foreground">{memory.title || '未命名'}</span> {memory.content}
          </div>
        )))}
        {card('preference', '偏好', null, (
          <div className="flex flex-wrap gap-1">
            {byCategory('preference').slice(0, 6).map((memory) => (
              <span key={memory.id} className="rounded-full px-2 py-0.5 text-xs" style={{ background: categoryOf('preference').bg, color: categoryOf('preference').fg }}>
                {memory.title ? `${memory.title}：${memory.content ?? ''}` : memory.content}
              </span>
            ))}
          </div>
        ))}
        {card('context', '情景', '按话题', byCategory('context').slice(0, 3).map((memory) => (
          <div key={memory.id} className="text-sm">{memory.content}</div>
        )))}
        {card('experience', '经验', '决定与纠正', experience && (
          <div className="text-sm">
            <div>{experience.content}</div>
            <div className="text-xs text-muted-foreground">{`${relativeTime(experience.updated_at)} · ${sourceWording(experience)}`}</div>
          </div>
        ))}
      </div>
      <section className="rounded-lg border border-border p-3">
        <div className="mb-2 flex items-center text-sm font-medium">
          最近变动
          <button type="button" className="ml-auto text-xs text-primary" onClick={() => onTab('activity')}>
            全部
          </button>
        </div>
        <Journal limit={5} />
      </section>
    </div>
  );
}

function GapPrompt({ labels }: { labels: string[] }) {
  const [busy, setBusy] = useState(false);
  const agents = useQuery(queries.agents()).data;
  const master = listOf<{ id?: string; role?: string }>(agents).find((agent) => agent.role === 'master')?.id;
  const start = async () => {
    setBusy(true);
    try {
      await handOverToChat(await masterAgentId(master), fillGapsMessage(labels));
    } catch (error) {
      notices.error('会话创建失败', (error as Error)?.message);
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="flex items-center gap-3 rounded-lg border border-dashed border-border p-3 text-sm" data-testid="memory-gaps">
      <span>{`助理还不了解你的${quoted(labels)}`}</span>
      <button type="button" disabled={busy} className="ml-auto rounded-md bg-primary px-3 py-1 text-primary-foreground disabled:opacity-60" onClick={start}>
        {busy ? '正在打开…' : '去告诉助理'}
      </button>
    </div>
  );
}

const JOURNAL_ROW = 48;

function Journal({ limit }: { limit: number }) {
  const journal = useQuery(queries.memoryJournal(limit));
  const entries = listOf<JournalEntry>(journal.data);
  const scroller = useRef<HTMLDivElement | null>(null);
  const rows = useVirtualizer({ count: entries.length, getScrollElement: () => scroller.current, estimateSize: () => JOURNAL_ROW, overscan: 8 });
  if (journal.isLoading) return <div className="text-sm text-muted-foreground">加载中…</div>;
  if (!entries.length) return <div className="text-sm text-muted-foreground">最近没有新记下的</div>;
  return (
    <div ref={scroller} className="max-h-[60vh] overflow-y-auto" data-testid="memory-journal">
      <div className="relative" style={{ height: rows.getTotalSize() }}>
        {rows.getVirtualItems().map((row) => {
          const entry = entries[row.index];
          const line = journalLine(entry);
          return (
            <div key={row.index} className="absolute inset-x-0 flex items-center gap-2 text-sm" style={{ top: row.start, height: JOURNAL_ROW }}>
              <span className="h-2 w-2 shrink-0 rounded-full" style={{ background: categoryOf(entry.category).dot }} />
              <span className="shrink-0 font-medium">{line.op}</span>
              <span className="min-w-0 flex-1 truncate">{line.text}</span>
              <span className="shrink-0 text-xs text-muted-foreground">{`${relativeTime(entry.created_at)} · ${sourceWording(entry)}`}</span>
            </div>
          );
        })}
      </div>
    </div>
  );
}

const CARD_ROW = 168;

function MemoryList({ memories, grid, empty }: { memories: Memory[]; grid: boolean; empty: string }) {
  const picture = useBrandStore((state) => state.brand.branding.assistantEmpty);
  const scroller = useRef<HTMLDivElement | null>(null);
  const perRow = grid ? 2 : 1;
  const rows = useMemo(() => Array.from({ length: Math.ceil(memories.length / perRow) }, (_, index) => memories.slice(index * perRow, index * perRow + perRow)), [memories, perRow]);
  const virtual = useVirtualizer({ count: rows.length, getScrollElement: () => scroller.current, estimateSize: () => CARD_ROW, overscan: 4 });
  if (!memories.length) {
    return (
      <div className="flex flex-col items-center gap-3 py-16 text-center text-sm" data-testid="memory-empty">
        {picture ? (
          <img src={picture} alt="" className="h-24" />
        ) : (
          <div className="flex items-end gap-2">
            <img src="figma-assets/memory/agent.svg" alt="" className="h-24 w-24" />
            <img src="figma-assets/memory/question.svg" alt="" className="h-12 w-12" />
          </div>
        )}
        <div className="font-medium">{empty}</div>
        <div className="text-muted-foreground">多跟助理聊聊你的店和你的要求，助理会慢慢记住，越用越懂你</div>
      </div>
    );
  }
  return (
    <div ref={scroller} className="h-full overflow-y-auto" data-testid="memory-list">
      <div className="relative" style={{ height: virtual.getTotalSize() }}>
        {virtual.getVirtualItems().map((row) => (
          <div key={row.index} className={`absolute inset-x-0 grid gap-3 ${grid ? 'grid-cols-2' : 'grid-cols-1'}`} style={{ top: row.start, height: CARD_ROW - 12 }}>
            {rows[row.index].map((memory) => (
              <MemoryCard key={memory.id} memory={memory} clamp={grid} />
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}
