// Which platform account this turn works with; shown when the device has connected accounts.
import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { useOutsideClose } from '../../shared/popover/useOutsideClose';
import { queries } from '../../shell/api';
import { useUiStore } from '../../shell/state';
import { recordList } from './records';

interface Connection {
  id: string;
  name?: string;
  platform?: string;
}

const MARKS: Record<string, string> = { douyin: '🎵', xiaohongshu: '📕', weibo: '🔶', boss: '💼', wechat: '💬', finance: '📊', test: '🧪' };
export const platformMark = (platform: string | undefined) => MARKS[platform ?? ''] ?? '🔗';

export function AccountPicker() {
  const chosen = useUiStore((s) => s.chatAccountIds);
  const connections = recordList<Connection>(useQuery(queries.connections()).data, 'connections');
  const [open, setOpen] = useState(false);
  const box = useOutsideClose(open, setOpen);
  if (connections.length === 0) return null;
  const current = connections.find((c) => c.id === chosen[0]);
  const choose = (id: string) => {
    useUiStore.getState().setChatAccountIds(chosen.length === 1 && chosen[0] === id ? [] : [id]);
    setOpen(false);
  };
  return (
    <div ref={box} className="relative">
      <button type="button" data-testid="account-picker" title="选择本轮操作的账号" onClick={() => setOpen(!open)} className="rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-muted">
        {current ? `${platformMark(current.platform)} ${current.name ?? current.id}` : '选择账号'}
      </button>
      {open && (
        <div role="menu" className="absolute right-0 top-full z-30 mt-1 w-56 rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-lg">
          <div className="flex items-center justify-between px-2 py-1 text-xs text-muted-foreground">
            <span>选择一个账号</span>
            <button type="button" onClick={() => (useUiStore.getState().setChatAccountIds([]), setOpen(false))} className="text-primary">
              清空
            </button>
          </div>
          {connections.map((c) => (
            <button
              key={c.id}
              type="button"
              role="menuitemradio"
              aria-checked={chosen.includes(c.id)}
              onClick={() => choose(c.id)}
              className={`block w-full truncate rounded px-2 py-1 text-left text-sm hover:bg-muted ${chosen.includes(c.id) ? 'font-medium text-primary' : ''}`}
            >
              {`${platformMark(c.platform)} ${c.name ?? c.id}`}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
