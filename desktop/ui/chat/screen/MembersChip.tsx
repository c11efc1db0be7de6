// The chip of a meeting or group in the header, with the list of its members.
import { useState } from 'react';
import { useOutsideClose } from '../../shared/popover/useOutsideClose';
import type { Member } from '../engine';

export const membersChipText = (meeting: boolean, count: number) => `${meeting ? '🧑💼 会议' : '群组'} · ${count} 成员`;

export function MembersChip({ meeting, members }: { meeting: boolean; members: Member[] }) {
  const [open, setOpen] = useState(false);
  const box = useOutsideClose(open, setOpen);
  const tone = meeting ? 'bg-amber-500/15 text-amber-800 dark:text-amber-300' : 'bg-muted text-foreground';

  return (
    <div ref={box} className="relative flex items-center gap-2">
      <button type="button" data-testid="chat-members-chip" title="点击查看会议成员" onClick={() => setOpen(!open)} className={`rounded-full px-2 py-0.5 text-xs ${tone}`}>
        {membersChipText(meeting, members.length)}
      </button>
      {open && (
        <div data-testid="chat-members-list" className="absolute left-0 top-full z-20 mt-1 w-56 rounded-lg border border-border bg-popover p-2 text-popover-foreground shadow-lg">
          {members.length === 0 ? (
            <p className="text-xs text-muted-foreground">暂无成员</p>
          ) : (
            <>
              <p className="mb-1 text-xs text-muted-foreground">{`会议成员 · ${members.length}`}</p>
              <ul className="max-h-64 space-y-1 overflow-auto">
                {members.map((member) => (
                  <li key={member.id} className="flex items-center gap-2 text-sm">
                    {member.avatar ? <img src={member.avatar} alt="" className="h-5 w-5 rounded-full object-cover" /> : <span className="h-5 w-5 rounded-full bg-muted" />}
                    <span className="truncate">{member.name}</span>
                  </li>
                ))}
              </ul>
            </>
          )}
        </div>
      )}
    </div>
  );
}
