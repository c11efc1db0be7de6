import type { Bar } from './read';

export function ChartResult({ bars }: { bars: Bar[] }) {
  return (
    <div className="space-y-1 text-xs" data-result="chart">
      {bars.map((bar, index) => (
        <div key={index} className="flex items-center gap-2">
          <span className="w-24 shrink-0 truncate">{bar.label}</span>
          <span className="h-3 rounded-sm bg-sky-500 dark:bg-sky-400" style={{ width: `${bar.width}%` }} />
          <span>{bar.value}</span>
        </div>
      ))}
    </div>
  );
}
