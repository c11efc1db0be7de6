// One market item in a list.
import { ItemIcon } from './ItemIcon';
import { kindLabel, type MarketItem } from './items';

export function ItemCard({ item, installed, ownBrand, onOpen }: { item: MarketItem; installed: boolean; ownBrand: boolean; onOpen(): void }) {
  return (
    <button
      type="button"
      data-testid="market-item"
      data-identifier={item.identifier}
      onClick={onOpen}
      className="flex h-[194px] flex-col gap-2 rounded-xl border border-border bg-card p-4 text-left text-card-foreground transition-colors hover:border-primary/50"
    >
      <div className="flex items-center gap-3">
        <ItemIcon kind={item.kind} icon={item.icon} />
        <div className="min-w-0 flex-1">
          <div className="flex items-center gap-2">
            <span className="truncate font-medium">{item.name || item.identifier}</span>
            {installed && <span className="shrink-0 rounded bg-emerald-500/15 px-1.5 text-xs text-emerald-700 dark:text-emerald-300">已安装</span>}
          </div>
          <div className="flex gap-2 text-xs text-muted-foreground">
            <span>{kindLabel(item.kind)}</span>
            {!item.is_official && <span>社区作品</span>}
            {item.is_official && ownBrand && <span className="text-primary">官方</span>}
          </div>
        </div>
      </div>
      <p className="line-clamp-3 flex-1 text-sm text-muted-foreground">{item.description || '—'}</p>
      <div className="flex justify-between text-xs text-muted-foreground">
        <span>{item.category}</span>
        <span>{`${item.install_count ?? 0} 安装`}</span>
      </div>
    </button>
  );
}
