// The developer centre's unread count: read only for an approved developer, again on each view change.
import { useEffect, useState } from 'react';
import { api } from '../../shell/api';
import { unreadCount } from './views';

export function useDeveloperBadge(view: string): number {
  const [count, setCount] = useState(0);
  useEffect(() => {
    let live = true;
    void (async () => {
      try {
        const me = (await api.market.dev.me()) as { status?: number } | null;
        if (me?.status !== 1) return live && setCount(0);
        const notes = await api.market.dev.notifications();
        if (live) setCount(unreadCount(notes.items as { created_time?: unknown }[], notes.read_time));
      } catch {
        if (live) setCount(0);
      }
    })();
    return () => {
      live = false;
    };
  }, [view]);
  return count;
}
