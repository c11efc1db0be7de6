// "审核消息": review results; opening the tab marks them read.
import { useEffect, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { api, markStale } from '../../shell/api';
import { VirtualList } from '../ui/VirtualList';
import { devQueries } from './devQueries';
import { NOTICE_ACTIONS, relativeTime } from './developerRules';

export function Messages() {
  const notes = useQuery(devQueries.notifications());
  const items = notes.data?.items ?? [];
  // the read time the list was opened with, so the dots stay until the tab is left
  const [shownReadTime] = useState(() => notes.data?.read_time ?? 0);
  const unread = items.filter((n) => Number(n.created_time ?? 0) > shownReadTime).length;
  useEffect(() => {
    if (items.length === 0) return;
    void api.market.dev
      .markNotificationsRead()
      .then(() => markStale('market-dev-notifications'))
      .catch(() => undefined);
  }, [items.length]);
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-2 p-6">
      <div className="flex items-baseline gap-3">
        <h3 className="text-base font-semibold text-foreground">审核消息</h3>
        <span className="text-xs text-muted-foreground">{`${unread} 条未读`}</span>
      </div>
      <p className="text-sm text-muted-foreground">项目审核与发布状态会在这里同步。</p>
      {items.length === 0 ? (
        <p className="text-sm text-muted-foreground">暂无审核消息</p>
      ) : (
        <VirtualList items={items} rowHeight={64} keyOf={(n) => `${n.item_id}:${n.created_time}:${n.action}`} className="flex-1" testId="dev-messages">
          {(note) => (
            <div className="mb-2 rounded-lg border border-border p-3 text-sm">
              <div className="flex items-center gap-2">
                {Number(note.created_time ?? 0) > shownReadTime && <span aria-label="未读" className="h-2 w-2 rounded-full bg-red-500" />}
                <span className="font-medium text-foreground">{NOTICE_ACTIONS[note.action ?? ''] ?? note.action}</span>
                <span className="text-xs text-muted-foreground">{relativeTime(Number(note.created_time ?? 0), Date.now())}</span>
              </div>
              <div className="text-muted-foreground">{`「${note.item_name ?? ''}」`} {note.detail}</div>
            </div>
          )}
        </VirtualList>
      )}
    </div>
  );
}
