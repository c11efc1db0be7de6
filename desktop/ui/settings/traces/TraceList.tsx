// "链路列表": the loaded trace summaries in a virtual list.
import { dateTimeText } from '../billing/formats';
import { durationText } from './durations';
import { ROOT_KINDS } from './filters';
import { VirtualRows } from './VirtualRows';

export interface TraceSummary {
  trace_id: string;
  root_kind?: string;
  name?: string;
  agent_id?: string;
  input_preview?: string;
  status?: string;
  started_at?: string;
  duration_ms?: number;
  span_count?: number;
  error_count?: number;
  total_tokens?: number;
}

const ROW_HEIGHT = 64;

function Row({ trace, selected, onSelect }: { trace: TraceSummary; selected: boolean; onSelect(): void }) {
  const failed = trace.status === 'error';
  return (
    <button
      type="button"
      data-trace-id={trace.trace_id}
      aria-pressed={selected}
      onClick={onSelect}
      className={`flex h-full w-full flex-col justify-center gap-0.5 border-b border-border px-3 text-left text-xs ${selected ? 'bg-primary/10' : 'hover:bg-accent'}`}
    >
      <span className="truncate text-sm">{trace.input_preview || trace.name || trace.trace_id}</span>
      <span className="flex flex-wrap gap-x-2 text-muted-foreground">
        <span className={failed ? 'text-red-600 dark:text-red-400' : ''}>{durationText(trace.duration_ms)}</span>
        <span>{dateTimeText(trace.started_at)}</span>
        {trace.root_kind && <span>{ROOT_KINDS[trace.root_kind] ?? trace.root_kind}</span>}
        {trace.agent_id && <span>{trace.agent_id}</span>}
        <span>{trace.span_count ?? 0} 步</span>
        {(trace.error_count ?? 0) > 0 && <span className="text-red-600 dark:text-red-400">{trace.error_count} 处失败</span>}
        {(trace.total_tokens ?? 0) > 0 && <span>{trace.total_tokens} token</span>}
      </span>
    </button>
  );
}

export function TraceList({ traces, selected, onSelect }: { traces: readonly TraceSummary[]; selected: string | null; onSelect(id: string): void }) {
  if (!traces.length) return <p className="p-3 text-sm text-muted-foreground">没有符合条件的链路。</p>;
  return (
    <VirtualRows
      rows={traces}
      rowHeight={ROW_HEIGHT}
      overscan={8}
      className="min-h-0 flex-1 overflow-auto"
      testId="trace-list"
      renderRow={(trace) => <Row trace={trace} selected={trace.trace_id === selected} onSelect={() => onSelect(trace.trace_id)} />}
    />
  );
}
