// Everything recorded about one span: its facts and attributes, the tool call, the model log and
// the remaining content.
import type { ReactNode } from 'react';
import { dateTimeText } from '../billing/formats';
import { contentOf, hasRaw, remainingKeys, requestKeys, responseKeys, KEYS } from './content';
import { ContentBlock } from './ContentBlock';
import { durationText } from './durations';
import { plainText } from './jsonView';
import { failureText, LogTabs } from './LogTabs';
import type { Span } from './spanTree';

function Fact({ term, children }: { term: string; children: ReactNode }) {
  return (
    <>
      <dt className="break-all text-muted-foreground">{term}</dt>
      <dd className="break-all">{children}</dd>
    </>
  );
}

function ToolCall({ traceId, span }: { traceId: string; span: Span }) {
  const request = presentOrNone(traceId, span, [KEYS.toolArgs]);
  const response =
    span.status === 'error' ? <p className="text-xs text-red-600 dark:text-red-400">{failureText(span)}</p> : presentOrNone(traceId, span, [KEYS.toolResult]);
  return (
    <section data-testid="tool-call">
      <h4 className="mb-1 text-sm font-medium">工具调用</h4>
      <div className="grid grid-cols-2 gap-3">
        <div>
          <div className="mb-1 text-xs font-medium">请求</div>
          {request}
        </div>
        <div>
          <div className="mb-1 text-xs font-medium">响应</div>
          {response}
        </div>
      </div>
    </section>
  );
}

function presentOrNone(traceId: string, span: Span, keys: string[]) {
  const found = keys.filter((k) => contentOf(span)[k] !== undefined && contentOf(span)[k] !== '');
  if (!found.length) return <p className="text-xs text-muted-foreground">未采集</p>;
  return found.map((k) => <ContentBlock key={k} traceId={traceId} contentKey={k} value={contentOf(span)[k]} />);
}

export function SpanPanel({ traceId, span }: { traceId: string; span: Span }) {
  const isTool = span.kind === 'tool';
  const toolKeys = isTool ? [...requestKeys(span), ...responseKeys(span)] : [];
  const genKeys = span.kind === 'generation' ? [...requestKeys(span), ...responseKeys(span)] : [];
  const showLog = genKeys.length > 0 || hasRaw(span);
  const rest = remainingKeys(span, [...toolKeys, ...(showLog ? genKeys : [])]);
  const noContent = Object.keys(contentOf(span)).length === 0;
  const attrs = span.attrs && typeof span.attrs === 'object' ? Object.entries(span.attrs) : [];
  return (
    <section role="region" aria-label={`步骤 ${span.name ?? ''} 的属性`} className="flex flex-col gap-3 rounded-lg border border-border p-3" data-testid="span-panel">
      <dl className="grid grid-cols-[minmax(6rem,14rem)_1fr] gap-x-3 gap-y-1 text-xs">
        <Fact term="span_id">{span.span_id}</Fact>
        <Fact term="kind">{span.kind ?? '—'}</Fact>
        <Fact term="状态">
          {span.status ?? '—'}
          {span.status_msg && `（${span.status_msg}）`}
        </Fact>
        <Fact term="开始">{dateTimeText(span.started_at)}</Fact>
        <Fact term="耗时">{durationText(span.duration_ms)}</Fact>
        {span.ttft_ms !== undefined && span.ttft_ms !== null && <Fact term="首字耗时">{durationText(span.ttft_ms)}</Fact>}
        <Fact term="来源">{span.source ?? '—'}</Fact>
        {span.agent_id && <Fact term="员工">{span.agent_id}</Fact>}
        {Array.isArray(span.links) && span.links.length > 0 && <Fact term="关联">{span.links.join(', ')}</Fact>}
        {attrs.map(([key, value]) => (
          <Fact key={key} term={key}>
            {plainText(value)}
          </Fact>
        ))}
      </dl>
      {isTool && toolKeys.length > 0 && <ToolCall traceId={traceId} span={span} />}
      {showLog && <LogTabs key={span.span_id} traceId={traceId} span={span} />}
      <section>
        <h4 className="mb-1 text-sm font-medium">内容</h4>
        {noContent ? (
          <p className="text-xs text-muted-foreground">此步骤没有记录内容，可查看模型调用、工具等子步骤。</p>
        ) : (
          <div className="flex flex-col gap-2">
            {rest.map((k) => (
              <ContentBlock key={k} traceId={traceId} contentKey={k} value={contentOf(span)[k]} />
            ))}
          </div>
        )}
      </section>
    </section>
  );
}
