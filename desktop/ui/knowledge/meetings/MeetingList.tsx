// All meetings as cards: create, open, delete.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Plus, Trash2 } from 'lucide-react';
import { api, queries } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import { failureMessage } from '../common/failure';
import { readList } from '../common/records';
import { Button, EmptyState } from '../common/ui';
import { time24 } from '../documents/records';
import { StatusChip } from './StatusChip';
import type { Meeting } from './meetingRules';

export function MeetingList({ onOpen, onDeleted }: { onOpen(id: string): void; onDeleted(id: string): void }) {
  const client = useQueryClient();
  const query = useQuery(queries.meetings());
  const meetings = readList<Meeting>(query.data, 'meetings', 'items');
  const refresh = () => client.invalidateQueries({ queryKey: queries.meetings().queryKey });

  async function create() {
    const answer = await dialogs.prompt('新建会议', '', { placeholder: '会议标题' });
    if (answer === null) return;
    try {
      const meeting = (await api.createMeeting({ title: answer.trim() || '未命名会议' })) as Meeting;
      await refresh();
      if (meeting?.id) onOpen(meeting.id);
      notices.success('创建成功', '会议已创建，可以开始录制');
    } catch (error) {
      notices.error('创建会议失败', failureMessage(error, '请稍后重试'));
    }
  }

  async function remove(meeting: Meeting) {
    const ok = await dialogs.confirm('删除会议', { message: `确定删除「${meeting.title || '未命名会议'}」?此操作不可恢复。`, danger: true });
    if (!ok) return;
    try {
      await api.deleteMeeting(meeting.id);
      onDeleted(meeting.id);
      await refresh();
      notices.success('删除成功');
    } catch (error) {
      notices.error('删除会议失败', failureMessage(error, '请稍后重试'));
    }
  }

  return (
    <div className="flex h-full flex-col gap-4 overflow-y-auto p-6" data-testid="meeting-list">
      <header className="flex items-center gap-3">
        <h1 className="text-xl font-semibold">会议</h1>
        <span className="mr-auto text-sm text-muted-foreground">{`${meetings.length} 场会议`}</span>
        <Button tone="primary" onClick={create}>
          <Plus size={14} />
          新建会议
        </Button>
      </header>
      {query.isPending ? (
        <p className="text-sm text-muted-foreground">加载中…</p>
      ) : meetings.length === 0 ? (
        <EmptyState picture title="还没有会议" hint="新建会议后，即可录制、转写并生成会议纪要。" />
      ) : (
        <ul className="grid gap-3" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(280px, 1fr))' }}>
          {meetings.map((meeting) => (
            <li key={meeting.id} className="group relative" data-meeting={meeting.id}>
              <button type="button" className="flex w-full flex-col gap-2 rounded-lg border border-border bg-card p-4 text-left hover:border-primary" onClick={() => onOpen(meeting.id)}>
                <span className="truncate pr-8 font-medium">{meeting.title || '未命名会议'}</span>
                <span className="text-xs text-muted-foreground">{time24(meeting.created_at)}</span>
                <StatusChip status={meeting.status} />
              </button>
              <button type="button" title="删除" aria-label="删除" className="absolute right-2 top-2 hidden rounded p-1 text-destructive hover:bg-accent group-hover:block" onClick={() => remove(meeting)}>
                <Trash2 size={14} />
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
