// The scrolling list of a conversation: virtualised rows, stick-to-bottom, history states.
import { measureElement, useVirtualizer, type Virtualizer } from '@tanstack/react-virtual';
import { ArrowDown } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { ChatMessage, Conversation, EngineView } from '..';
import { loadMarkdownWhenIdle } from '../../shared/markdown';
import { useLiveView } from '../useConversation';
import { groupKey, groupMessages, latestReplyId, latestUserMessageId, ThreadRow, type MessageGroup } from '../view';
import { initialStick, onScroll, type StickState } from './stickToBottom';

export interface ChatThreadProps {
  conversationKey: string;
  conversation: Conversation | null;
  agentName: string;
  /** A channel session shows its messages without the actions that change them. */
  viewOnly: boolean;
  /** Bumped by the screen whenever the user sends or answers: the thread goes to the bottom first. */
  bottomRequest: number;
  /** Adds to the user's latest message; absent when that cannot be offered. */
  onSupplement?: (message: ChatMessage, text: string) => void;
}

const ESTIMATED_ROW = 96;
/** Rows kept drawn beyond the visible ones, so scrolling finds them ready. */
const OVERSCAN = 12;

// A row takes its size from the browser's size report after layout. Read while the rows attach,
// it would force a layout of the whole page before the first screen is even drawn; until the
// report comes the row keeps the size the list already gave it (rows stack in flow, so a wrong
// guess moves nothing on screen).
function measureAfterLayout(element: HTMLDivElement, entry: ResizeObserverEntry | undefined, instance: Virtualizer<HTMLDivElement, HTMLDivElement>): number {
  if (entry) return measureElement(element, entry, instance);
  return instance.measurementsCache[instance.indexFromElement(element)]?.size ?? ESTIMATED_ROW;
}

// only the row of the message that can be supplemented gets the (per render) callback, so the
// other rows stay memoised
const supplementProps = (group: MessageGroup, supplementId: string | undefined, onSupplement: ChatThreadProps['onSupplement']) =>
  group.type === 'single' && supplementId && group.message.id === supplementId ? { supplementId, onSupplement } : {};

/**
 * A list that appears (a conversation opened, a history arrived in an empty thread) starts at its
 * end, where the thread sticks: drawing its first rows only to jump away from them would double
 * the work of the first screen. The scroll box follows when the list's size is reported.
 */
function useOpenAtEnd(virtualizer: Virtualizer<HTMLDivElement, HTMLDivElement>, count: number, conversationKey: string) {
  const opened = useRef<string | null>(null);
  if (count === 0) opened.current = null;
  else if (opened.current !== conversationKey) {
    opened.current = conversationKey;
    virtualizer.scrollOffset = Math.max(0, virtualizer.getTotalSize() - (virtualizer.scrollRect?.height ?? 0));
  }
}

/**
 * The first screen of a newly shown list draws only the rows that show; the rows kept ready
 * around them follow in the next frame, once that screen is painted.
 */
function useOverscan(count: number, conversationKey: string): number {
  const [readyFor, setReadyFor] = useState<string | null>(null);
  const ready = readyFor === conversationKey;
  useEffect(() => {
    if (ready || count === 0) return;
    const frame = requestAnimationFrame(() => setReadyFor(conversationKey));
    return () => cancelAnimationFrame(frame);
  }, [ready, count, conversationKey]);
  return ready ? OVERSCAN : 1;
}

function HistoryState({ view, agentName, conversation }: Pick<ChatThreadProps, 'agentName' | 'conversation'> & { view: EngineView }) {
  if (view.historyLoading && view.messages.length === 0) return <p className="p-6 text-center text-sm text-muted-foreground">正在加载历史消息…</p>;
  if (view.historyFailed)
    return (
      <button type="button" className="mx-auto block p-3 text-sm text-destructive underline" onClick={() => void conversation?.reloadHistory()}>
        历史消息加载失败，点击重试
      </button>
    );
  if (view.messages.length > 0) return null;
  return (
    <div data-testid="chat-empty" className="flex flex-1 flex-col items-center justify-center gap-2 p-10 text-muted-foreground">
      <p className="text-lg">{agentName ? `你好，我是 ${agentName}，今天想做什么？` : '开始一段对话'}</p>
    </div>
  );
}

export function ChatThread({ conversationKey, conversation, agentName, viewOnly, bottomRequest, onSupplement }: ChatThreadProps) {
  // the thread alone follows a streamed reply frame by frame
  const view = useLiveView(conversation);
  const scroller = useRef<HTMLDivElement>(null);
  const stick = useRef<StickState>(initialStick());
  const [atBottom, setAtBottom] = useState(true);
  const messages = view.messages;
  const groups = useMemo(() => groupMessages(messages), [messages]);
  const latestId = latestReplyId(groups);
  const supplementId = onSupplement && latestUserMessageId(messages);
  const overscan = useOverscan(groups.length, conversationKey);
  const virtualizer = useVirtualizer({
    count: groups.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ESTIMATED_ROW,
    overscan,
    measureElement: measureAfterLayout,
    getItemKey: (index) => groupKey(groups[index]),
  });
  useOpenAtEnd(virtualizer, groups.length, conversationKey);

  const toBottom = useCallback(
    (smooth = false) => {
      if (groups.length === 0) return;
      virtualizer.scrollToIndex(groups.length - 1, { align: 'end', behavior: smooth ? 'smooth' : 'auto' });
    },
    [virtualizer, groups.length],
  );

  // a new conversation sticks again
  useLayoutEffect(() => {
    stick.current = initialStick();
    setAtBottom(true);
  }, [conversationKey]);

  useLayoutEffect(() => {
    if (bottomRequest === 0) return;
    stick.current = { ...stick.current, stuck: true };
    toBottom();
  }, [bottomRequest, toBottom]);

  // new content (a new row, a row that grew) follows only while stuck. The write happens when the
  // browser reports the size change, after its own layout: reading the height then costs nothing,
  // where doing it right after each streamed commit forced a second layout every frame.
  const totalSize = virtualizer.getTotalSize();
  const rows = virtualizer.getVirtualItems();
  const follower = useRef<ResizeObserver | null>(null);
  const sizer = useRef<HTMLDivElement>(null);
  // made on first use: rows attach their refs before this component's effects run
  const follow = useCallback(
    () =>
      (follower.current ??= new ResizeObserver(() => {
        const element = scroller.current;
        if (stick.current.stuck && element) element.scrollTop = element.scrollHeight;
      })),
    [],
  );
  // the thread itself is watched too: when what sits below it grows, the thread gets shorter and
  // would leave the bottom without any row changing
  useLayoutEffect(() => {
    for (const element of [sizer.current, scroller.current]) if (element) follow().observe(element);
    return () => {
      follower.current?.disconnect();
      follower.current = null;
    };
  }, [follow]);
  const rowRef = useCallback(
    (node: HTMLDivElement) => {
      virtualizer.measureElement(node);
      follow().observe(node);
      return () => follower.current?.unobserve(node);
    },
    [virtualizer, follow],
  );

  const handleScroll = () => {
    const element = scroller.current;
    if (!element) return;
    stick.current = onScroll(stick.current, element);
    setAtBottom(stick.current.stuck);
  };

  useEffect(() => handleScroll(), []);
  // the first reply of an empty thread would otherwise load the renderer as it starts streaming
  useEffect(() => loadMarkdownWhenIdle(), []);

  return (
    <div className="relative min-h-0 flex-1">
      <div ref={scroller} data-testid="chat-thread" onScroll={handleScroll} className="h-full overflow-y-auto px-4">
        <HistoryState view={view} agentName={agentName} conversation={conversation} />
        <div ref={sizer} className="relative w-full" style={{ height: totalSize }}>
          <div className="absolute left-0 top-0 w-full" style={{ transform: `translateY(${rows[0]?.start ?? 0}px)` }}>
            {rows.map((row) => (
              <div key={row.key} data-index={row.index} ref={rowRef} className="w-full py-2">
                <ThreadRow group={groups[row.index]} conversation={conversation} agentName={agentName} latestId={latestId} viewOnly={viewOnly} {...supplementProps(groups[row.index], supplementId, onSupplement)} />
              </div>
            ))}
          </div>
        </div>
      </div>
      {!atBottom && (
        <button
          type="button"
          aria-label="回到底部"
          title="回到底部"
          onClick={() => toBottom(true)}
          className="absolute bottom-3 left-1/2 -translate-x-1/2 rounded-full border border-border bg-background p-2 shadow"
        >
          <ArrowDown className="h-4 w-4" />
        </button>
      )}
    </div>
  );
}
