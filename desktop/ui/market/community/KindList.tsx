// A kind's view: category chips, one server page of cards and the pager.
import { useEffect, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { plainButton } from '../ui/buttons';
import { isInstalled, type DeviceLists } from './installed';
import { ItemCard } from './ItemCard';
import type { MarketItem } from './items';
import { marketQueries } from './marketQueries';
import { usePanelPageSize } from './usePanelPageSize';
import { nextCategory, type KindView } from './views';

const BANNERS: Record<KindView, string> = { assistant: '助理', skill: 'Skills', mcp: 'MCP' };

interface KindListProps {
  kind: KindView;
  query: string;
  lists: DeviceLists;
  ownBrand: boolean;
  onOpen(item: MarketItem): void;
}

export function KindList({ kind, query, lists, ownBrand, onOpen }: KindListProps) {
  const [category, setCategory] = useState('');
  const [page, setPage] = useState(1);
  const { panel, size, wide } = usePanelPageSize();
  useEffect(() => setPage(1), [category, query, size]);
  const categories = useQuery(marketQueries.categories(kind));
  const list = useQuery(marketQueries.list({ kind, q: query, category, page, size }));
  const pages = Math.max(1, Math.ceil((list.data?.total ?? 0) / size));
  const items = list.data?.items ?? [];
  const chip = (label: string, value: string, count?: number) => (
    <button
      key={label}
      type="button"
      aria-pressed={category === value}
      className={`rounded-full px-3 py-1 text-sm ${category === value ? 'bg-primary text-primary-foreground' : 'border border-border hover:bg-accent'}`}
      onClick={() => setCategory(value === '' ? '' : nextCategory(category, value))}
    >
      {count === undefined ? label : `${label} ${count}`}
    </button>
  );
  return (
    <div className="flex min-h-0 flex-1 flex-col" data-testid={`community-${kind}`}>
      <div className="mx-6 mt-4 rounded-xl bg-gradient-to-r from-primary/15 to-transparent px-5 py-3 text-lg font-semibold text-foreground">{BANNERS[kind]}</div>
      <div className="flex flex-wrap gap-2 px-6 pt-3" data-testid="category-chips">
        {chip('全部', '')}
        {(categories.data ?? []).map((entry) => chip(entry.category, entry.category, entry.count))}
      </div>
      <div ref={panel} className="min-h-0 flex-1 overflow-y-auto px-6 pt-4 pb-2">
        {list.isPending ? (
          <p className="text-sm text-muted-foreground"> 加载中…</p>
        ) : items.length === 0 ? (
          <p className="text-sm text-muted-foreground">{query || category ? '未找到相关内容' : '暂无已发布内容'}</p>
        ) : (
          <div className="grid" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(280px, 1fr))', columnGap: wide ? 24 : 16, rowGap: wide ? 20 : 16 }}>
            {items.map((item) => (
              <ItemCard key={item.identifier} item={item} installed={isInstalled(item, lists)} ownBrand={ownBrand} onOpen={() => onOpen(item)} />
            ))}
          </div>
        )}
      </div>
      {pages > 1 && (
        <div className="flex items-center justify-center gap-3 pb-4 text-sm">
          <button type="button" className={plainButton} disabled={page <= 1} onClick={() => setPage(page - 1)}>
            上一页
          </button>
          <span>{`第 ${page} / ${pages} 页`}</span>
          <button type="button" className={plainButton} disabled={page >= pages} onClick={() => setPage(page + 1)}>
            下一页
          </button>
        </div>
      )}
    </div>
  );
}
