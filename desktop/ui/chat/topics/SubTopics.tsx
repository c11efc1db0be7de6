// The sub-topics of the open conversation, under the topic list.
import { useQuery } from '@tanstack/react-query';
import { queries } from '../../shell/api';
import { useUiStore } from '../../shell/state';
import { recordList } from '../screen/records';

const rowClass = (active: boolean) => `block w-full rounded-md px-2 py-1.5 text-left text-sm ${active ? 'bg-muted font-medium' : 'hover:bg-muted/60'}`;

export function SubTopics() {
  const topicId = useUiStore((s) => s.activeTopicId);
  const threadId = useUiStore((s) => s.activeThreadId);
  const threads = recordList<{ id: string; title?: string }>(useQuery(queries.threads(topicId)).data, 'threads');
  if (threads.length === 0) return null;
  const open = (id: string | null) => useUiStore.getState().setActiveThread(id);
  return (
    <div data-testid="sub-topics" className="border-t border-border p-2">
      <p className="px-2 py-1 text-xs text-muted-foreground">子话题</p>
      <button type="button" className={rowClass(!threadId)} onClick={() => open(null)}>
        主对话
      </button>
      {threads.map((thread) => (
        <button type="button" key={thread.id} className={rowClass(thread.id === threadId)} onClick={() => open(thread.id)}>
          {thread.title || '子话题'}
        </button>
      ))}
    </div>
  );
}
