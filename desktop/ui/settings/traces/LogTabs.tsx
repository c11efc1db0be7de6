// "模型完整日志": the exchange formatted, and the raw request and response verbatim.
import { useMemo, useState } from 'react';
import { Check, Copy } from 'lucide-react';
import { useCopied } from '../../shared/clipboard/useCopied';
import { KEYS, contentOf, requestKeys, responseKeys } from './content';
import { ContentBlock, JsonValue, MessageList } from './ContentBlock';
import { prettyEventStream, prettyRaw, rawJsonBody, splitRaw } from './jsonView';
import { rawMedia } from './media';
import { MediaList } from './MediaView';
import type { Span } from './spanTree';

type Tab = 'formatted' | 'request' | 'response';
const TABS: { key: Tab; label: string }[] = [
  { key: 'formatted', label: '格式化' },
  { key: 'request', label: '原始请求' },
  { key: 'response', label: '原始响应' },
];

const NOT_CAPTURED = <p className="text-xs text-muted-foreground">未采集</p>;

export function failureText(span: Span) {
  return `调用失败，无输出${span.status_msg ? `：${span.status_msg}` : ''}`;
}

function FormattedRequest({ traceId, span }: { traceId: string; span: Span }) {
  const body = useMemo(() => rawJsonBody(contentOf(span)[KEYS.requestRaw]), [span]);
  const request = body as { messages?: unknown; tools?: unknown } | undefined;
  if (request && typeof request === 'object' && Array.isArray(request.messages)) {
    return (
      <>
        <MessageList traceId={traceId} messages={request.messages as Record<string, unknown>[]} />
        {request.tools !== undefined && (
          <div className="mt-2">
            <div className="text-xs font-medium text-muted-foreground">工具定义</div>
            <JsonValue traceId={traceId} parsed={request.tools} />
          </div>
        )}
      </>
    );
  }
  if (body !== undefined) return <JsonValue traceId={traceId} parsed={body} />;
  const keys = requestKeys(span);
  if (keys.length) return <>{keys.map((k) => <ContentBlock key={k} traceId={traceId} contentKey={k} value={contentOf(span)[k]} />)}</>;
  return NOT_CAPTURED;
}

function FormattedResponse({ traceId, span }: { traceId: string; span: Span }) {
  const raw = contentOf(span)[KEYS.responseRaw];
  const body = useMemo(() => (typeof raw === 'string' ? splitRaw(raw).body : ''), [raw]);
  const json = useMemo(() => rawJsonBody(raw), [raw]);
  const keys = responseKeys(span);
  return (
    <>
      {keys.length ? (
        keys.map((k) => <ContentBlock key={k} traceId={traceId} contentKey={k} value={contentOf(span)[k]} />)
      ) : span.status === 'error' ? (
        <p className="text-xs text-red-600 dark:text-red-400">{failureText(span)}</p>
      ) : (
        NOT_CAPTURED
      )}
      {json !== undefined ? (
        <div className="mt-2">
          <JsonValue traceId={traceId} parsed={json} />
        </div>
      ) : (
        body && <pre className="mt-2 max-h-96 overflow-auto whitespace-pre-wrap break-words rounded bg-muted p-2 text-xs">{prettyEventStream(body)}</pre>
      )}
    </>
  );
}

function CopyButton({ text, label }: { text: string; label: string }) {
  const [copied, copy] = useCopied();
  return (
    <button type="button" aria-label={`复制${label}`} onClick={() => copy(text)} className="inline-flex items-center gap-1 rounded border border-border px-2 py-0.5 text-xs hover:bg-accent">
      {copied ? <Check aria-hidden className="h-3 w-3" /> : <Copy aria-hidden className="h-3 w-3" />}
      {' 复制'}
    </button>
  );
}

function RawTab({ traceId, raw, label }: { traceId: string; raw: unknown; label: string }) {
  const [showMedia, setShowMedia] = useState(false);
  const text = typeof raw === 'string' ? raw : '';
  const shown = useMemo(() => prettyRaw(text), [text]);
  const media = useMemo(() => rawMedia(text), [text]);
  if (!text) return <p className="text-xs text-muted-foreground">此步骤没有记录原始报文（升级前的链路）。</p>;
  return (
    <div>
      <div className="mb-1 flex gap-2">
        {media.length > 0 && (
          <button type="button" className="rounded border border-border px-2 py-0.5 text-xs hover:bg-accent" onClick={() => setShowMedia(!showMedia)}>
            查看素材（{media.length}）
          </button>
        )}
        <CopyButton text={text} label={label} />
      </div>
      <pre data-testid="raw-text" className="max-h-[28rem] overflow-auto whitespace-pre-wrap break-words rounded bg-muted p-2 text-xs">
        {shown}
      </pre>
      {showMedia && <MediaList traceId={traceId} refs={media} />}
    </div>
  );
}

export function LogTabs({ traceId, span }: { traceId: string; span: Span }) {
  const [tab, setTab] = useState<Tab>('formatted');
  return (
    <details open className="rounded border border-border p-2" data-testid="model-log">
      <summary className="cursor-pointer text-sm font-medium">模型完整日志</summary>
      <div role="tablist" aria-label="日志视图" className="my-2 flex gap-1">
        {TABS.map((t) => (
          <button
            key={t.key}
            type="button"
            role="tab"
            aria-selected={tab === t.key}
            onClick={() => setTab(t.key)}
            className={`rounded px-2 py-1 text-xs ${tab === t.key ? 'bg-primary text-primary-foreground' : 'hover:bg-accent'}`}
          >
            {t.label}
          </button>
        ))}
      </div>
      <div role="tabpanel">
        {tab === 'formatted' && (
          <div className="grid gap-3">
            <div>
              <div className="mb-1 text-xs font-medium">请求</div>
              <FormattedRequest traceId={traceId} span={span} />
            </div>
            <div>
              <div className="mb-1 text-xs font-medium">响应</div>
              <FormattedResponse traceId={traceId} span={span} />
            </div>
          </div>
        )}
        {tab === 'request' && <RawTab traceId={traceId} raw={contentOf(span)[KEYS.requestRaw]} label="原始请求" />}
        {tab === 'response' && <RawTab traceId={traceId} raw={contentOf(span)[KEYS.responseRaw]} label="原始响应" />}
      </div>
    </details>
  );
}
