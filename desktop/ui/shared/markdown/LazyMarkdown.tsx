// The renderer and its libraries (markdown, math, highlighting) load as a chunk of their own when
// the first reply is drawn; until then the text shows plain.
import { lazy, Suspense } from 'react';
import type { ChatMarkdownProps } from './ChatMarkdown';

const ChatMarkdown = lazy(() => import('./ChatMarkdown'));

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
