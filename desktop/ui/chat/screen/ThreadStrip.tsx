// Shown inside a sub-topic: its name and the way back to the main conversation.
import { useUiStore } from '../../shell/state';

export const SUB_TOPIC_FALLBACK = '子话题';

export function ThreadStrip({ title }: { title: string | undefined }) {
  return (
    <div data-testid="thread-strip" className="flex items-center gap-1 border-b border-border bg-muted/50 px-4 py-1.5 text-xs">
      <span className="font-medium"> 子话题</span>
      {title && <span className="truncate text-muted-foreground">{`：${title}`}</span>}
      <button type="button" onClick={() => useUiStore.getState().setActiveThread(null)} className="ml-auto text-primary">
        {' 返回主对话'}
      </button>
    </div>
  );
}
