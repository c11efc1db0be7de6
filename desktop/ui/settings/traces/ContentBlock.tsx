// One recorded content value: JSON pretty-printed (with a raw toggle), message lists drawn as
// messages, media shown beside.
import { useMemo, useState } from 'react';
import { KEYS, keyTitle, messageText } from './content';
import { parseContent, plainText, pretty } from './jsonView';
import { collectMedia } from './media';
import { MediaList } from './MediaView';

const EDGES: Record<string, string> = {
  system: 'border-l-amber-500',
  user: 'border-l-sky-500',
  assistant: 'border-l-emerald-500',
  tool: 'border-l-violet-500',
};

type Message = Record<string, unknown> & { role?: string; content?: unknown };

export function MessageList({ traceId, messages }: { traceId: string; messages: Message[] }) {
  return (
    <ol className="flex flex-col gap-2" data-testid="message-list">
      {messages.map((message, i) => {
        const { role, content, ...rest } = message ?? {};
        const extra = Object.fromEntries(Object.entries(rest).filter(([, v]) => v !== undefined && v !== null && v !== ''));
        return (
          <li key={i} className={`border-l-4 pl-3 ${EDGES[String(role)] ?? 'border-l-border'}`}>
            <div className="text-xs font-medium text-muted-foreground">
              #{i + 1} {String(role ?? '')}
            </div>
            <div className="whitespace-pre-wrap break-words text-sm">{messageText(content)}</div>
            <MediaList traceId={traceId} refs={collectMedia(content)} />
            {Object.keys(extra).length > 0 && <pre className="mt-1 overflow-x-auto text-xs text-muted-foreground">{pretty(extra)}</pre>}
          </li>
        );
      })}
    </ol>
  );
}

/** A parsed value shown as messages when it is the message context, else as pretty JSON. */
export function JsonValue({ traceId, contentKey, parsed }: { traceId: string; contentKey?: string; parsed: unknown }) {
  if (contentKey === KEYS.messages && Array.isArray(parsed)) return <MessageList traceId={traceId} messages={parsed as Message[]} />;
  return (
    <>
      <pre className="max-h-96 overflow-auto whitespace-pre-wrap break-words rounded bg-muted p-2 text-xs">{pretty(parsed)}</pre>
      <MediaList traceId={traceId} refs={collectMedia(parsed)} />
    </>
  );
}

function BlockBody({ traceId, contentKey, value }: { traceId: string; contentKey: string; value: unknown }) {
  const parsed = useMemo(() => parseContent(value), [value]);
  const [raw, setRaw] = useState(false);
  if (parsed === undefined) return <pre className="max-h-96 overflow-auto whitespace-pre-wrap break-words rounded bg-muted p-2 text-xs">{plainText(value)}</pre>;
  return (
    <div>
      <button type="button" className="mb-1 text-xs text-primary hover:underline" onClick={() => setRaw(!raw)}>
        {raw ? '格式化 JSON' : '查看原文'}
      </button>
      {raw ? (
        <pre className="max-h-96 overflow-auto whitespace-pre-wrap break-words rounded bg-muted p-2 text-xs">{plainText(value)}</pre>
      ) : (
        <JsonValue traceId={traceId} contentKey={contentKey} parsed={parsed} />
      )}
    </div>
  );
}

/** The value renders only while its block is open, so large traces open fast. */
export function ContentBlock({ traceId, contentKey, value }: { traceId: string; contentKey: string; value: unknown }) {
  const [open, setOpen] = useState(true);
  return (
    <details open={open} onToggle={(e) => setOpen((e.target as HTMLDetailsElement).open)} className="rounded border border-border p-2" data-content-key={contentKey}>
      <summary className="cursor-pointer text-xs font-medium">{keyTitle(contentKey)}</summary>
      {open && (
        <div className="mt-2">
          <BlockBody traceId={traceId} contentKey={contentKey} value={value} />
        </div>
      )}
    </details>
  );
}
