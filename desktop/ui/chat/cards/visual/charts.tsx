// Pie, bar and funnel.
import { barLength, formatNumber, pieLabel, piePercents, shareText } from './format';
import type { VisualSpec } from './spec';
import { tone } from './tones';

type Valued = Extract<VisualSpec, { type: 'pie' | 'bar' | 'funnel' }>;

const RADIUS = 36;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

export function Pie({ spec }: { spec: Valued }) {
  const values = spec.items.map((item) => item.value);
  const total = values.reduce((sum, value) => sum + value, 0);
  const percents = piePercents(values);
  let offset = 0;
  return (
    <div className="flex flex-wrap items-center gap-4">
      <svg viewBox="0 0 100 100" className="h-36 w-36 shrink-0 -rotate-90" role="img" aria-label={pieLabel(spec.items.map((item) => item.label), percents)}>
        <circle cx="50" cy="50" r={RADIUS} fill="none" strokeWidth="18" className="stroke-zinc-100 dark:stroke-zinc-800" />
        {spec.items.map((item, index) => {
          const length = total === 0 ? 0 : (item.value / total) * CIRCUMFERENCE;
          const arc = (
            <circle key={index} cx="50" cy="50" r={RADIUS} fill="none" strokeWidth="18" stroke={tone(index).stroke} strokeDasharray={`${length} ${CIRCUMFERENCE - length}`} strokeDashoffset={-offset} data-percent={percents[index]} />
          );
          offset += length;
          return arc;
        })}
      </svg>
      <div className="min-w-0 flex-1 text-sm">
        <div className="mb-1 text-xs text-zinc-500 dark:text-zinc-400">图例</div>
        <ul className="space-y-1">
          {spec.items.map((item, index) => (
            <li key={index} className="flex items-center gap-2" data-testid="pie-legend">
              <span className={`h-2.5 w-2.5 shrink-0 rounded-full ${tone(index).dot}`} />
              <span className="min-w-0 flex-1 truncate">{item.label}</span>
              {spec.unit !== '%' && <span className="text-zinc-500 dark:text-zinc-400">{formatNumber(item.value, spec.unit)}</span>}
              <span className="font-medium">{percents[index]}%</span>
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}

export function Bars({ spec }: { spec: Valued }) {
  const largest = Math.max(...spec.items.map((item) => item.value));
  return (
    <ul className="space-y-2 text-sm" aria-label="柱状图">
      {spec.items.map((item, index) => (
        <li key={index}>
          <div className="flex justify-between gap-2">
            <span className="truncate">{item.label}</span>
            <span className="text-zinc-500 dark:text-zinc-400">{formatNumber(item.value, spec.unit)}</span>
          </div>
          <div className="mt-1 h-2 rounded bg-zinc-100 dark:bg-zinc-800">
            <div className={`h-2 rounded ${tone(index).bar}`} style={{ width: barLength(item.value, largest) }} />
          </div>
        </li>
      ))}
    </ul>
  );
}

export function Funnel({ spec }: { spec: Valued }) {
  const first = spec.items[0]!.value;
  return (
    <ol className="space-y-1 text-sm" aria-label="漏斗图">
      {spec.items.map((item, index) => (
        <li key={index}>
          {index > 0 && <div className="py-0.5 text-center text-xs text-zinc-500 dark:text-zinc-400">{`转化 ${shareText(item.value, spec.items[index - 1]!.value)}`}</div>}
          <div className="flex justify-between gap-2">
            <span className="truncate">{item.label}</span>
            <span className="text-zinc-500 dark:text-zinc-400">{`${formatNumber(item.value, spec.unit)} · ${shareText(item.value, first)}`}</span>
          </div>
          <div className="mt-1 flex justify-center">
            <div className={`h-3 rounded ${tone(index).bar}`} style={{ width: barLength(item.value, first) }} />
          </div>
        </li>
      ))}
    </ol>
  );
}
