// The trace viewer: filters, the trace list and one trace's detail.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { ArrowLeft, Loader2, Search } from 'lucide-react';
import { api } from '../../shell/api';
import { messageOf } from '../messageOf';
import { ActionButton, Notice } from '../common';
import { anyContent, answerOf, questionOf } from './content';
import { durationText } from './durations';
import { DEFAULT_FILTERS, RANGES, ROOT_KINDS, traceQuery, type RangeKey, type TraceFilters } from './filters';
import { SpanPanel } from './SpanPanel';
import { buildSpanRows, timeOf, type Span } from './spanTree';
import { StepTree } from './StepTree';
import { TraceList, type TraceSummary } from './TraceList';

interface TraceDetail extends TraceSummary {
  linked_trace_id?: string;
  spans?: Span[];
}

/** The list for the applied filters; a newer load supersedes an older one. */
function useTraceList(filters: TraceFilters) {
  const [items, setItems] = useState<TraceSummary[]>([]);
  const [cursor, setCursor] = useState('');
  const [error, setError] = useState('');
  const [loading, setLoading] = useState(false);
  const generation = useRef(0);
  const load = useCallback(
    async (after = '') => {
      const mine = ++generation.current;
      setLoading(true);
      try {
        const reply = (await api.listTraces(traceQuery(filters, Date.now(), after))) as { items?: TraceSummary[]; next_cursor?: string };
        if (mine !== generation.current) return;
        const page = Array.isArray(reply?.items) ? reply.items : [];
        setItems((shown) => (after ? [...shown, ...page] : page));
        setCursor(reply?.next_cursor ?? '');
        setError('');
      } catch (failure) {
        if (mine === generation.current) setError(`获取链路失败：${messageOf(failure)}`);
      } finally {
        if (mine === generation.current) setLoading(false);
      }
    },
    [filters],
  );
  useEffect(() => {
    void load();
  }, [load]);
  return { items, cursor, error, loading, loadMore: () => load(cursor) };
}

function useTraceDetail(id: string | null) {
  const [state, setState] = useState<{ detail: TraceDetail | null; error: string; loading: boolean }>({ detail: null, error: '', loading: false });
  useEffect(() => {
    if (!id) return setState({ detail: null, error: '', loading: false });
    let live = true;
    setState({ detail: null, error: '', loading: true });
    (api.getTrace(id) as Promise<TraceDetail>).then(
      (detail) => live && setState({ detail, error: '', loading: false }),
      (failure) => live && setState({ detail: null, error: `获取链路详情失败：${messageOf(failure)}`, loading: false }),
    );
    return () => {
      live = false;
    };
  }, [id]);
  return state;
}

function Filters({ applied, onApply }: { applied: TraceFilters; onApply(filters: TraceFilters): void }) {
  const [agentId, setAgentId] = useState(applied.agentId);
  const [minDuration, setMinDuration] = useState(applied.minDuration);
  const field = 'rounded-md border border-input bg-background px-2 py-1 text-sm';
  return (
    <form
      className="flex flex-wrap items-end gap-3 text-sm"
      onSubmit={(e) => {
        e.preventDefault();
        onApply({ ...applied, agentId, minDuration });
      }}
    >
      <label className="flex items-center gap-1">
        <input type="checkbox" checked={applied.failedOnly} onChange={(e) => onApply({ ...applied, failedOnly: e.target.checked })} />
        只看失败
      </label>
      <label className="flex flex-col gap-0.5">
        <span className="text-xs text-muted-foreground">类型</span>
        <select className={field} value={applied.kind} onChange={(e) => onApply({ ...applied, kind: e.target.value })}>
          <option value="">全部</option>
          {Object.entries(ROOT_KINDS).map(([key, label]) => (
            <option key={key} value={key}>
              {label}
            </option>
          ))}
        </select>
      </label>
      <label className="flex flex-col gap-0.5">
        <span className="text-xs text-muted-foreground">时间范围</span>
        <select className={field} value={applied.range} onChange={(e) => onApply({ ...applied, range: e.target.value as RangeKey })}>
          {RANGES.map((r) => (
            <option key={r.key} value={r.key}>
              {r.label}
            </option>
          ))}
        </select>
      </label>
      <label className="flex flex-col gap-0.5">
        <span className="text-xs text-muted-foreground">员工 ID</span>
        <input className={`${field} w-36`} value={agentId} onChange={(e) => setAgentId(e.target.value)} />
      </label>
      <label className="flex flex-col gap-0.5">
        <span className="text-xs text-muted-foreground">最短耗时（ms）</span>
        <input className={`${field} w-28`} type="number" min={0} value={minDuration} onChange={(e) => setMinDuration(e.target.value)} />
      </label>
      <ActionButton type="submit" icon={<Search aria-hidden className="h-4 w-4" />}>
        {' 查询'}
      </ActionButton>
    </form>
  );
}

function Overview({ spans, preview }: { spans: Span[]; preview?: string }) {
  if (!anyContent(spans)) return <p className="text-sm text-muted-foreground">这条链路没有记录内容（升级前的链路，或盒子设了 TRACE_CONTENT=false）。</p>;
  const question = questionOf(spans, preview);
  const answer = answerOf(spans, (s) => timeOf(s.started_at));
  return (
    <section>
      <h4 className="mb-1 text-sm font-medium">对话概览</h4>
      <div className="grid grid-cols-2 gap-3 text-sm">
        {[
          ['用户提问', question],
          ['最终回复', answer],
        ].map(([label, text]) => (
          <div key={label} className="rounded border border-border p-2">
            <div className="mb-1 text-xs text-muted-foreground">{label}</div>
            <div className="max-h-40 overflow-auto whitespace-pre-wrap break-words">{text || '—'}</div>
          </div>
        ))}
      </div>
    </section>
  );
}

function Detail({ detail }: { detail: TraceDetail }) {
  const spans = useMemo(() => (Array.isArray(detail.spans) ? detail.spans : []), [detail]);
  const rows = useMemo(() => buildSpanRows(spans), [spans]);
  const [selected, setSelected] = useState<string | null>(null);
  const span = selected ? rows.find((r) => r.span.span_id === selected)?.span : undefined;
  return (
    <div className="flex flex-col gap-3">
      <div className="text-xs text-muted-foreground">
        {detail.trace_id} · {durationText(detail.duration_ms)} · {detail.span_count ?? spans.length} 步
        {detail.linked_trace_id && ` · 关联链路 ${detail.linked_trace_id}`}
      </div>
      <Overview spans={spans} preview={detail.input_preview} />
      <StepTree rows={rows} selected={selected} onSelect={setSelected} />
      {span && <SpanPanel traceId={detail.trace_id} span={span} />}
    </div>
  );
}

export function TraceViewer({ onBack }: { onBack(): void }) {
  const [filters, setFilters] = useState<TraceFilters>(DEFAULT_FILTERS);
  const list = useTraceList(filters);
  const [chosen, setChosen] = useState<string | null>(null);
  const detail = useTraceDetail(chosen);
  return (
    // data-track-mask: clicks here never carry the traces' texts into usage events.
    <div className="flex h-[calc(100vh-6rem)] min-h-0 flex-col gap-3" data-testid="trace-viewer" data-track-mask>
      <div className="flex items-center gap-3">
        <button type="button" onClick={onBack} className="inline-flex items-center gap-1 rounded-md px-2 py-1 text-sm hover:bg-accent">
          <ArrowLeft aria-hidden className="h-4 w-4" />
          返回
        </button>
        <Filters applied={filters} onApply={setFilters} />
      </div>
      {list.error && <Notice tone="error">{list.error}</Notice>}
      <div className="flex min-h-0 flex-1 gap-3">
        <section aria-label="链路列表" className="flex w-80 shrink-0 flex-col rounded-lg border border-border">
          <h3 className="border-b border-border px-3 py-2 text-sm font-medium">链路列表</h3>
          <TraceList traces={list.items} selected={chosen} onSelect={setChosen} />
          {list.cursor && (
            <ActionButton className="m-2" busy={list.loading} disabled={list.loading} onClick={() => void list.loadMore()}>
              {' 加载更多'}
            </ActionButton>
          )}
        </section>
        <section aria-label="链路详情" className="min-w-0 flex-1 overflow-auto rounded-lg border border-border p-3">
          <h3 className="mb-2 text-sm font-medium">链路详情</h3>
          {!chosen && <p className="text-sm text-muted-foreground">选择左侧一条链路查看各步骤。</p>}
          {detail.loading && (
            <div role="status" aria-label="加载中" className="flex justify-center p-6">
              <Loader2 aria-hidden className="h-6 w-6 animate-spin text-muted-foreground" />
            </div>
          )}
          {detail.error && <Notice tone="error">{detail.error}</Notice>}
          {detail.detail && <Detail key={detail.detail.trace_id} detail={detail.detail} />}
        </section>
      </div>
    </div>
  );
}
