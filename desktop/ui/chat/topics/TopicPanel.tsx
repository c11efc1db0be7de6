// The conversations with the active agent, grouped by urgency and age, beside the chat screen.
import { Plus } from 'lucide-react';
import { useState } from 'react';
import { api, markStale } from '../../shell/api';
import { useUiStore } from '../../shell/state';
import { UNTITLED_TOPIC } from '../../shell/state/agents';
import { COLLAPSED_KEY, groupSessions, readCollapsed, type SectionKey, type SessionRow } from './sections';
import { deleteSessionRow } from './sessionActions';
import { SubTopics } from './SubTopics';
import { TopicRow } from './TopicRow';

export const TOPIC_PANEL_TITLE = '话题';
export const NEW_TOPIC_LABEL = '新话题';
export const NO_TOPICS = '点击发送可将当前会话保存为话题。';

function storedCollapsed(): Set<SectionKey> {
  try {
    return readCollapsed(localStorage.getItem(COLLAPSED_KEY));
  } catch {
    return new Set();
  }
}

export function TopicPanel({ sessions, agentId, running }: { sessions: SessionRow[]; agentId: string; running: boolean }) {
  const activeSessionId = useUiStore((s) => s.activeSessionId);
  const [collapsed, setCollapsed] = useState(storedCollapsed);
  const [deleting, setDeleting] = useState(false);
  const now = Date.now();
  const sections = groupSessions(sessions, now);
  const shownOrder = sections.flatMap((section) => section.sessions);

  const remove = async (session: SessionRow) => {
    setDeleting(true);
    try {
      await deleteSessionRow(session, shownOrder, agentId);
    } finally {
      setDeleting(false);
    }
  };

  const toggle = (key: SectionKey) => {
    if (key === 'awaiting') return;
    const next = new Set(collapsed);
    if (next.has(key)) next.delete(key);
    else next.add(key);
    setCollapsed(next);
    try {
      localStorage.setItem(COLLAPSED_KEY, JSON.stringify([...next]));
    } catch {
      // storage full or refused: the panel still works for this run
    }
  };

  const create = async () => {
    try {
      const reply = (await api.createSession({ agent_id: agentId, title: UNTITLED_TOPIC })) as SessionRow | { session?: SessionRow };
      const session = 'session' in reply && reply.session ? reply.session : (reply as SessionRow);
      await markStale('sessions');
      if (session?.id) useUiStore.getState().setActiveSession(session.id);
    } catch {
      // a failed creation leaves the list as it was
    }
  };

  return (
    <aside data-testid="topic-panel" className="flex h-full w-[clamp(220px,22vw,300px)] shrink-0 flex-col border-l border-border bg-background">
      <div className="flex h-12 items-center justify-between border-b border-border px-3">
        <h3 className="text-sm font-semibold">{TOPIC_PANEL_TITLE}</h3>
        <button type="button" title={NEW_TOPIC_LABEL} aria-label={NEW_TOPIC_LABEL} onClick={() => void create()} className="rounded-md p-1.5 text-muted-foreground hover:bg-muted">
          <Plus className="h-4 w-4" />
        </button>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-2">
        {sessions.length === 0 && <p className="p-3 text-xs text-muted-foreground">{NO_TOPICS}</p>}
        {sections.map((section) => {
          const folded = collapsed.has(section.key);
          const rows = folded ? section.sessions.filter((s) => s.id === activeSessionId) : section.sessions;
          return (
            <section key={section.key} data-section={section.key} className={`mb-2 ${section.key === 'awaiting' ? 'rounded-md bg-amber-500/10' : ''}`}>
              <button type="button" data-testid="topic-section" onClick={() => toggle(section.key)} className="w-full px-2 py-1 text-left text-xs text-muted-foreground">
                {`${section.label} · ${section.sessions.length}`}
              </button>
              {rows.map((session) => (
                <TopicRow
                  key={session.id}
                  session={session}
                  active={session.id === activeSessionId}
                  showTime={section.key !== 'awaiting' && section.key !== 'pinned'}
                  now={now}
                  running={running}
                  deleting={deleting}
                  onDelete={remove}
                />
              ))}
            </section>
          );
        })}
      </div>
      <SubTopics />
    </aside>
  );
}
