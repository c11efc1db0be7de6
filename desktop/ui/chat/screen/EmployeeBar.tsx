// The employee switcher above the chat header, with the strip of employees waiting for an answer.
import { Crown } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { api, markStale } from '../../shell/api';
import { agentDisplayName, dialogs, useUiStore } from '../../shell/state';
import type { SessionRow } from '../topics/sections';
import { barItems, BAR_GAP, HIDE_NAMES_KEY, hiddenMark, itemLabel, visibleItems, type BarItem, type Mark } from './employeeBar';
import { markSeen, readSeen } from './seenSessions';
import type { ChatAgent } from './useChatData';

// room kept for the "还有 {n} 位" button and the names toggle
const MORE_BUTTON_WIDTH = 220;

const DOT: Record<Mark, string> = { awaiting: 'bg-amber-500', new: 'bg-blue-500', none: '' };

async function targetSession(item: BarItem): Promise<string> {
  if (item.target) return item.target.id;
  const reply = (await api.createSession({ agent_id: item.agent.id, title: agentDisplayName(item.agent) })) as { session?: SessionRow } & Partial<SessionRow>;
  const id = reply.session?.id ?? reply.id;
  if (!id) throw new Error('会话创建失败');
  return id;
}

async function openItem(item: BarItem): Promise<void> {
  try {
    useUiStore.getState().activateChatTarget(item.agent.id, await targetSession(item));
    void markStale('sessions');
  } catch (error) {
    await dialogs.alert('打开对话失败', error instanceof Error ? error.message : String(error));
  }
}

function Item({ item, hideNames, active, onOpen, measuring }: { item: BarItem; hideNames: boolean; active: boolean; onOpen(item: BarItem): void; measuring?: boolean }) {
  const name = agentDisplayName(item.agent);
  const label = itemLabel(name, item.mark);
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      data-testid={measuring ? undefined : 'employee-item'}
      tabIndex={measuring ? -1 : undefined}
      data-agent-id={item.agent.id}
      aria-current={active || undefined}
      onClick={() => onOpen(item)}
      className={`relative flex shrink-0 items-center gap-1 rounded-full px-2 py-0.5 text-xs ${active ? 'bg-primary/10 text-primary' : 'text-muted-foreground hover:bg-muted'}`}
    >
      {item.agent.role === 'master' && <Crown className="h-3 w-3 text-primary" />}
      {(item.agent as ChatAgent).avatar && !/^(https?:|\/|data:image)/.test((item.agent as ChatAgent).avatar!) && <span>{(item.agent as ChatAgent).avatar}</span>}
      {!hideNames && <span>{name}</span>}
      {item.mark !== 'none' && <span className={`h-1.5 w-1.5 rounded-full ${DOT[item.mark]}`} />}
    </button>
  );
}

export function EmployeeBar({ agents, sessions }: { agents: ChatAgent[]; sessions: SessionRow[] }) {
  const activeSessionId = useUiStore((s) => s.activeSessionId);
  const activeAgentId = useUiStore((s) => s.activeAgentId);
  const [hideNames, setHideNames] = useState(() => localStorage.getItem(HIDE_NAMES_KEY) === '1');
  const [menu, setMenu] = useState(false);
  const [widths, setWidths] = useState<number[]>([]);
  const [available, setAvailable] = useState(Infinity);
  const bar = useRef<HTMLDivElement>(null);
  const measure = useRef<HTMLDivElement>(null);
  const left = useRef<string | null>(null);
  const items = barItems(agents, sessions, activeSessionId, readSeen());

  // the active session is seen on every refresh; the one left behind on the first refresh after
  useEffect(() => {
    const leftSession = sessions.find((s) => s.id === left.current);
    markSeen([sessions.find((s) => s.id === activeSessionId), leftSession]);
    left.current = activeSessionId;
  }, [sessions, activeSessionId]);

  useLayoutEffect(() => {
    const observe = () => {
      setAvailable(bar.current?.clientWidth ?? Infinity);
      setWidths(Array.from(measure.current?.children ?? [], (child) => (child as HTMLElement).offsetWidth));
    };
    observe();
    const observer = new ResizeObserver(observe);
    if (bar.current) observer.observe(bar.current);
    return () => observer.disconnect();
  }, [items.length, hideNames]);

  if (items.length < 2) return null;
  const shown = widths.length === items.length ? visibleItems(items, widths, available, MORE_BUTTON_WIDTH, activeAgentId) : items.map((_, i) => i);
  const hidden = items.filter((_, i) => !shown.includes(i));
  const waiting = items.filter((item) => item.mark === 'awaiting');
  const open = (item: BarItem) => {
    setMenu(false);
    void openItem(item);
  };
  const toggleNames = () => {
    localStorage.setItem(HIDE_NAMES_KEY, hideNames ? '0' : '1');
    setHideNames(!hideNames);
  };

  return (
    <div className="border-b border-border">
      <div ref={bar} aria-label="切换员工" className="relative flex items-center px-3 py-1" style={{ gap: BAR_GAP }}>
        <div ref={measure} aria-hidden className="invisible absolute flex" style={{ gap: BAR_GAP }}>
          {items.map((item) => (
            <Item key={item.agent.id} item={item} hideNames={hideNames} active={false} onOpen={() => {}} measuring />
          ))}
        </div>
        {shown.map((i) => (
          <Item key={items[i].agent.id} item={items[i]} hideNames={hideNames} active={items[i].agent.id === activeAgentId} onOpen={open} />
        ))}
        {hidden.length > 0 && (
          <div className="relative">
            <button type="button" onClick={() => setMenu(!menu)} className="flex items-center gap-1 rounded-full px-2 py-0.5 text-xs text-muted-foreground hover:bg-muted">
              {`还有 ${hidden.length} 位`}
              {hiddenMark(items, shown) !== 'none' && <span className={`h-1.5 w-1.5 rounded-full ${DOT[hiddenMark(items, shown)]}`} />}
            </button>
            {menu && (
              <div className="absolute left-0 top-full z-30 mt-1 flex flex-col rounded-md border border-border bg-popover p-1 shadow-lg">
                {hidden.map((item) => (
                  <Item key={item.agent.id} item={item} hideNames={false} active={false} onOpen={open} />
                ))}
              </div>
            )}
          </div>
        )}
        <button type="button" onClick={toggleNames} className="ml-auto shrink-0 text-xs text-muted-foreground hover:text-foreground">
          {hideNames ? '显示员工名字' : '隐藏员工名字，只留头像'}
        </button>
      </div>
      {waiting.length > 0 && (
        <div data-testid="awaiting-strip" className="flex items-center gap-2 bg-amber-500/10 px-3 py-1 text-xs">
          <span>{`${agentDisplayName(waiting[0].agent)} 有个问题在等你回答`}</span>
          {waiting.length > 1 && <span>{`（还有 ${waiting.length - 1} 位也在等）`}</span>}
          <button type="button" onClick={() => open(waiting[0])} className="ml-auto text-primary">
            去回答
          </button>
        </div>
      )}
    </div>
  );
}
