// Four quadrants with numbered points.
import { quadrantPlaces, quadrantSentence } from './geometry';
import type { VisualSpec } from './spec';
import { tone } from './tones';

export function Quadrant({ spec }: { spec: Extract<VisualSpec, { type: 'quadrant' }> }) {
  const [x, y] = spec.axes;
  const places = quadrantPlaces(spec.points);
  return (
    <div className="text-sm">
      <p className="sr-only">{quadrantSentence(spec.axes, spec.points)}</p>
      <div aria-hidden className="mx-auto max-w-80">
        <div className="text-center text-xs text-zinc-500 dark:text-zinc-400">↑ {y.label} {y.high}</div>
        <div className="flex items-center gap-1">
          <span className="text-xs text-zinc-500 dark:text-zinc-400">{x.low}</span>
          <div className="relative aspect-square flex-1 rounded border border-zinc-200 dark:border-zinc-700">
            <span className="absolute inset-y-0 left-1/2 w-px bg-zinc-200 dark:bg-zinc-700" />
            <span className="absolute inset-x-0 top-1/2 h-px bg-zinc-200 dark:bg-zinc-700" />
            {places.map((place, index) => (
              <span
                key={index}
                data-testid="quadrant-point"
                className={`absolute flex h-5 w-5 -translate-x-1/2 -translate-y-1/2 items-center justify-center rounded-full text-xs ${tone(index).badge}`}
                style={{ left: `${place.left}%`, top: `${place.top}%` }}
              >
                {index + 1}
              </span>
            ))}
          </div>
          <span className="text-xs text-zinc-500 dark:text-zinc-400">{x.high}</span>
        </div>
        <div className="text-center text-xs text-zinc-500 dark:text-zinc-400">↓ {y.low} · {x.label}</div>
      </div>
      <ol aria-hidden className="mt-2 flex flex-wrap gap-x-3 gap-y-1 text-xs">
        {spec.points.map((point, index) => (
          <li key={index}>
            {index + 1}. {point.label}
          </li>
        ))}
      </ol>
    </div>
  );
}
