// The renderer and its libraries (markdown, math, highlighting) load as a chunk of their own when
// the first reply is drawn; until then the text shows plain.
import { lazy, Suspense } from 'react';
import type { ChatMarkdownProps } from './ChatMarkdown';

const loadChatMarkdown = () => import('./ChatMarkdown');
const ChatMarkdown = lazy(loadChatMarkdown);

/**
 * Loads the renderer once the page is idle. Its libraries take a long task to evaluate; paid
 * while a reply streams in, that task would stall the first frames of the stream.
 */
export function loadMarkdownWhenIdle(): () => void {
  const load = () => void loadChatMarkdown().catch(() => undefined);
  if (typeof requestIdleCallback === 'function') {
    const handle = requestIdleCallback(load, { timeout: 2000 });
    return () => cancelIdleCallback(handle);
  }
  const timer = setTimeout(load, 1000);
  return () => clearTimeout(timer);
}

export function LazyMarkdown(props: ChatMarkdownProps) {
  return (
    <Suspense fallback={<div className="whitespace-pre-wrap break-words text-sm">{props.text}</div>}>
      <ChatMarkdown {...props} />
    </Suspense>
  );
}

const MarketMarkdown = lazy(() => import('./MarketMarkdown'));

/** The market profile of the renderer, loaded when first drawn. */
export function LazyMarketMarkdown({ text }: { text: string }) {
  return (
    <Suspense fallback={<div className="whitespace-pre-wrap break-words text-sm">{text}</div>}>
      <MarketMarkdown text={text} />
    </Suspense>
  );
}
