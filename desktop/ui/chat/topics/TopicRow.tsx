// One conversation in the topic panel: title, time, and on hover its delete and menu buttons.
import { Crown, MoreHorizontal, Trash2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useUiStore } from '../../shell/state';
import { UNTITLED_TOPIC } from '../../shell/state/agents';
import { autoName, copySession, openInWindow, renameSession, setPinned } from './sessionActions';
import { isChannelSession, isWeChatSession, rowTimeText, type SessionRow } from './sections';

export interface TopicRowProps {
  session: SessionRow;
  active: boolean;
  showTime: boolean;
  now: number;
  running: boolean;
  deleting: boolean;
  onDelete(session: SessionRow): Promise<void>;
}

const ignore = (work: Promise<unknown>) => void work.catch(() => undefined);

function useOutsideClose(open: boolean, close: () => void) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const outside = (event: MouseEvent) => !box.current?.contains(event.target as Node) && close();
    const escape = (event: KeyboardEvent) => event.key === 'Escape' && close();
    document.addEventListener('mousedown', outside);
    document.addEventListener('keydown', escape);
    return () => {
      document.removeEventListener('mousedown', outside);
      document.removeEventListener('keydown', escape);
    };
  }, [open, close]);
  return box;
}

function MenuItem({ label, onClick, danger, disabled }: { label: string; onClick(): void; danger?: boolean; disabled?: boolean }) {
  return (
    <button type="button" role="menuitem" disabled={disabled} onClick={onClick} className={`block w-full px-3 py-1.5 text-left text-sm hover:bg-muted disabled:opacity-50 ${danger ? 'text-destructive' : ''}`}>
      {label}
    </button>
  );
}

export function TopicRow({ session, active, showTime, now, running, deleting, onDelete }: TopicRowProps) {
  const [menu, setMenu] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const close = () => {
    setMenu(false);
    setConfirming(false);
  };
  const box = useOutsideClose(menu || confirming, close);
  const title = session.title || UNTITLED_TOPIC;
  const channel = isChannelSession(session);
  const act = (work: () => Promise<unknown>) => () => {
    setMenu(false);
    ignore(work());
  };

  return (
    <div ref={box} className="group relative">
      <div
        role="button"
        tabIndex={0}
        data-testid="topic-row"
        data-session-id={session.id}
        aria-current={active || undefined}
        onClick={() => useUiStore.getState().setActiveSession(session.id)}
        onKeyDown={(event) => event.key === 'Enter' && useUiStore.getState().setActiveSession(session.id)}
        className={`flex w-full cursor-pointer items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm ${active ? 'bg-muted font-medium' : 'hover:bg-muted/60'}`}
      >
        {session.awaiting_input && <span aria-label="待确认" className="h-2 w-2 shrink-0 rounded-full bg-amber-500" />}
        <span className="min-w-0 flex-1 truncate">{title}</span>
        {isWeChatSession(session) && <span className="text-xs text-green-700 dark:text-green-400">微信</span>}
        {title.trim().toUpperCase() === 'BOSS' && <Crown aria-label="BOSS" className="h-3.5 w-3.5 text-primary" />}
        {showTime && <span className={`shrink-0 text-xs text-muted-foreground ${menu ? 'hidden' : 'group-hover:hidden'}`}>{rowTimeText(session.updated_at, now)}</span>}
        <span className={`shrink-0 items-center gap-1 ${menu ? 'flex' : 'hidden group-hover:flex'}`} onClick={(event) => event.stopPropagation()}>
          {!channel && (
            <button type="button" title="删除话题" aria-label="删除话题" disabled={deleting} onClick={() => setConfirming(true)} className="rounded p-0.5 text-muted-foreground hover:text-destructive disabled:opacity-50">
              <Trash2 className="h-3.5 w-3.5" />
            </button>
          )}
          <button type="button" title="更多操作" aria-label="更多操作" onClick={() => setMenu(!menu)} className="rounded p-0.5 text-muted-foreground hover:text-foreground">
            <MoreHorizontal className="h-3.5 w-3.5" />
          </button>
        </span>
      </div>
      {menu && (
        <div role="menu" className="absolute right-0 top-full z-30 w-44 rounded-md border border-border bg-popover py-1 text-popover-foreground shadow-lg">
          <MenuItem label={session.pinned ? '取消置顶' : '置顶'} onClick={act(() => setPinned(session))} />
          <MenuItem label="独立窗口打开" onClick={act(() => openInWindow(session))} />
          {!channel && (
            <>
              <MenuItem label="智能命名" disabled={running} onClick={act(() => autoName(session))} />
              <MenuItem label="重命名" onClick={act(() => renameSession(session))} />
              <MenuItem label="创建副本" onClick={act(() => copySession(session))} />
              <div className="my-1 border-t border-border" />
              <MenuItem label="删除话题" danger disabled={deleting} onClick={() => (setMenu(false), setConfirming(true))} />
            </>
          )}
        </div>
      )}
      {confirming && (
        <div role="alertdialog" className="absolute left-2 right-2 top-full z-30 rounded-md border border-border bg-popover p-3 text-popover-foreground shadow-lg">
          <p className="text-sm font-medium">{`删除「${title}」？`}</p>
          <p className="mt-1 text-xs text-muted-foreground">会话里的话题和消息会一并删除，无法恢复。</p>
          <div className="mt-2 flex justify-end gap-2">
            <button type="button" onClick={close} className="rounded px-2 py-1 text-xs hover:bg-muted">
              取消
            </button>
            <button type="button" disabled={deleting} onClick={() => (close(), ignore(onDelete(session)))} className="rounded bg-destructive px-2 py-1 text-xs text-destructive-foreground">
              删除
            </button>
          </div>
        </div>
      )}
    </div>
  );
}
