// "步骤树": the span rows as a waterfall in a virtual list.
import { durationText } from './durations';
import type { Span, SpanRow } from './spanTree';
import { VirtualRows } from './VirtualRows';

const ROW_HEIGHT = 30;

function badges(span: Span) {
  const attrs = span.attrs ?? {};
  const list: { text: string; red?: boolean }[] = [];
  if (attrs['error.type'] !== undefined) list.push({ text: `error.type=${String(attrs['error.type'])}`, red: true });
  if (attrs['gen_ai.request.model'] !== undefined) list.push({ text: String(attrs['gen_ai.request.model']) });
  const input = attrs['gen_ai.usage.input_tokens'];
  const output = attrs['gen_ai.usage.output_tokens'];
  if (input !== undefined || output !== undefined) list.push({ text: `token ${input ?? 0}→${output ?? 0}` });
  return list;
}

function Row({ row, selected, onSelect }: { row: SpanRow; selected: boolean; onSelect(): void }) {
  const { span } = row;
  const failed = span.status === 'error';
  return (
    <button
      type="button"
      data-span-id={span.span_id}
      aria-pressed={selected}
      onClick={onSelect}
      className={`flex h-full w-full items-center gap-2 px-2 text-left text-xs ${selected ? 'bg-primary/10' : 'hover:bg-accent'}`}
    >
      <span className="flex w-[45%] min-w-0 items-center gap-1.5 overflow-hidden" style={{ paddingLeft: `${row.depth}rem` }}>
        <span aria-hidden className={`h-2 w-2 shrink-0 rounded-full ${failed ? 'bg-red-500' : 'bg-emerald-500'}`} />
        <span className="min-w-[3rem] shrink-0 truncate font-medium">{span.name}</span>
        <span className="shrink-0 text-muted-foreground">{span.kind}</span>
        {badges(span).map((b) => (
          <span key={b.text} className={`truncate rounded px-1 ${b.red ? 'bg-red-500/15 text-red-600 dark:text-red-400' : 'bg-muted text-muted-foreground'}`}>
            {b.text}
          </span>
        ))}
      </span>
      <span className="relative h-2 flex-1 rounded bg-muted/60">
        <span
          data-bar
          className={`absolute top-0 h-2 rounded ${failed ? 'bg-red-500' : 'bg-sky-500'}`}
          style={{ left: `${row.offset}%`, width: `${row.width}%` }}
        />
      </span>
      <span className="w-14 shrink-0 text-right tabular-nums text-muted-foreground">{durationText(span.duration_ms)}</span>
    </button>
  );
}

export function StepTree({ rows, selected, onSelect }: { rows: readonly SpanRow[]; selected: string | null; onSelect(id: string | null): void }) {
  return (
    <section>
      <h4 className="mb-1 text-sm font-medium">步骤树</h4>
      <VirtualRows
        rows={rows}
        rowHeight={ROW_HEIGHT}
        overscan={12}
        className="max-h-[24rem] overflow-auto rounded border border-border"
        testId="step-tree"
        renderRow={(row) => (
          <Row row={row} selected={row.span.span_id === selected} onSelect={() => onSelect(row.span.span_id === selected ? null : row.span.span_id)} />
        )}
      />
    </section>
  );
}
