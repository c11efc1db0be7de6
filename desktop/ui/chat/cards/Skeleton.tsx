// The pulsing stand-in while a visual or interactive card is being made.
const TILE_TYPES = new Set(['list', 'compare', 'matrix', 'quadrant']);

function Body({ chartType }: { chartType?: string }) {
  const block = 'rounded bg-zinc-200 dark:bg-zinc-700';
  if (chartType === 'bar' || chartType === 'funnel')
    return (
      <div className="space-y-2">
        {[90, 70, 50, 30].map((width) => (
          <div key={width} className={`h-3 ${block}`} style={{ width: `${width}%` }} />
        ))}
      </div>
    );
  if (chartType === 'pie')
    return (
      <div className="flex items-center gap-4">
        <div className="h-24 w-24 rounded-full border-[14px] border-zinc-200 dark:border-zinc-700" />
        <div className="flex-1 space-y-2">
          {[1, 2, 3].map((line) => (
            <div key={line} className={`h-2.5 w-2/3 ${block}`} />
          ))}
        </div>
      </div>
    );
  if (chartType && TILE_TYPES.has(chartType))
    return (
      <div className="grid grid-cols-2 gap-2">
        {[1, 2, 3, 4].map((tile) => (
          <div key={tile} className={`h-12 ${block}`} />
        ))}
      </div>
    );
  return (
    <div className="space-y-2">
      {[1, 2, 3].map((row) => (
        <div key={row} className="flex items-center gap-2">
          <span className={`h-3 w-3 rounded-full ${block}`} />
          <div className={`h-3 flex-1 ${block}`} />
        </div>
      ))}
    </div>
  );
}

export function VisualSkeleton({ chartType }: { chartType?: string }) {
  return (
    <div className="my-2 max-w-[42rem] animate-pulse rounded-lg border border-zinc-200 p-3 dark:border-zinc-700" data-card="skeleton" data-chart-type={chartType}>
      <div className="mb-2 text-xs text-zinc-500 dark:text-zinc-400">正在生成图示</div>
      <Body chartType={chartType} />
    </div>
  );
}
