// Steps, flow, list tiles, comparison and matrix.
import { columnSpans } from './format';
import { flowIsHorizontal } from './geometry';
import type { VisualSpec } from './spec';
import { namedTone, tone } from './tones';

type Listed = Extract<VisualSpec, { type: 'steps' | 'flow' | 'list' }>;

export function Steps({ spec }: { spec: Listed }) {
  return (
    <ol className="space-y-3 text-sm">
      {spec.items.map((item, index) => (
        <li key={index} className="flex gap-3">
          <span className={`flex h-6 w-6 shrink-0 items-center justify-center rounded-full text-xs ${tone(index).badge}`}>{index + 1}</span>
          <div className="min-w-0">
            <div className="flex flex-wrap items-center gap-2">
              {item.time && <span className="rounded bg-zinc-100 px-1.5 text-xs text-zinc-600 dark:bg-zinc-800 dark:text-zinc-300">{item.time}</span>}
              <span className="font-medium">{item.label}</span>
            </div>
            {item.desc && <p className="mt-0.5 text-zinc-600 dark:text-zinc-400">{item.desc}</p>}
          </div>
        </li>
      ))}
    </ol>
  );
}

export function Flow({ spec, width }: { spec: Listed; width: number | null }) {
  const across = flowIsHorizontal(width, spec.items.length);
  return (
    <div className={`flex gap-1 text-sm ${across ? 'flex-row items-stretch' : 'flex-col'}`} data-direction={across ? 'row' : 'column'}>
      {spec.items.map((item, index) => (
        <div key={index} className={`flex gap-1 ${across ? 'min-w-0 flex-1 flex-row items-center' : 'flex-col items-stretch'}`}>
          {index > 0 && <span aria-hidden className={`text-zinc-400 ${across ? '' : 'rotate-90 self-center'}`}>→</span>}
          <div className={`min-w-0 flex-1 rounded border p-2 ${tone(index).tile}`}>
            <div className={`font-medium ${tone(index).heading}`}>{item.label}</div>
            {item.desc && <div className="text-xs text-zinc-600 dark:text-zinc-400">{item.desc}</div>}
          </div>
        </div>
      ))}
    </div>
  );
}

export function Tiles({ spec }: { spec: Listed }) {
  return (
    <div className="grid gap-2 text-sm" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(180px, 1fr))' }}>
      {spec.items.map((item, index) => (
        <div key={index} className={`rounded border p-2 ${tone(index).tile}`}>
          <div className={`font-medium ${tone(index).heading}`}>{item.label}</div>
          {item.desc && <div className="text-xs text-zinc-600 dark:text-zinc-400">{item.desc}</div>}
        </div>
      ))}
    </div>
  );
}

export function Compare({ spec }: { spec: Extract<VisualSpec, { type: 'compare' }> }) {
  const tones = [namedTone('sky'), namedTone('amber')];
  return (
    <div className="grid grid-cols-2 gap-2 text-sm">
      {spec.sides.map((side, index) => (
        <div key={index} className={`rounded border p-2 ${tones[index]!.tile}`}>
          <div className={`mb-1 font-medium ${tones[index]!.heading}`}>{side.label}</div>
          <ul className="list-disc space-y-0.5 pl-4">
            {side.points.map((point, at) => (
              <li key={at}>{point}</li>
            ))}
          </ul>
        </div>
      ))}
    </div>
  );
}

export function Matrix({ spec }: { spec: Extract<VisualSpec, { type: 'matrix' }> }) {
  const spans = spec.columns.map((_, column) => columnSpans(spec.rows.map((row) => row.cells[column]!)));
  return (
    <div className="overflow-x-auto">
      <table className="w-full border-collapse text-sm">
        <thead>
          <tr>
            <th className="border border-zinc-200 dark:border-zinc-700" />
            {spec.columns.map((column, index) => (
              <th key={index} className={`border border-zinc-200 p-1.5 text-left dark:border-zinc-700 ${tone(index).heading}`}>
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {spec.rows.map((row, rowIndex) => (
            <tr key={rowIndex}>
              <th className="border border-zinc-200 p-1.5 text-left font-medium dark:border-zinc-700">{row.label}</th>
              {row.cells.map((cell, column) => {
                const span = spans[column]![rowIndex]!;
                return span === 0 ? null : (
                  <td key={column} rowSpan={span > 1 ? span : undefined} className="border border-zinc-200 p-1.5 align-top dark:border-zinc-700">
                    {cell}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
