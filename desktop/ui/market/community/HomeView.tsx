// The community's home: search results across kinds, or the banner and the recommendations.
import { useQuery } from '@tanstack/react-query';
import { plainButton, primaryButton } from '../ui/buttons';
import { isInstalled, type DeviceLists } from './installed';
import { ItemCard } from './ItemCard';
import type { MarketItem } from './items';
import { marketQueries } from './marketQueries';
import type { CommunityView, KindView } from './views';

interface HomeProps {
  query: string;
  lists: DeviceLists;
  ownBrand: boolean;
  onOpen(item: MarketItem): void;
  onView(view: CommunityView): void;
}

const firstPage = (kind: KindView, q: string, size: number) => marketQueries.list({ kind, q, category: '', page: 1, size });

function Cards({ items, lists, ownBrand, onOpen }: { items: MarketItem[]; lists: DeviceLists; ownBrand: boolean; onOpen(item: MarketItem): void }) {
  return (
    <div className="grid gap-4" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(280px, 1fr))' }}>
      {items.map((item) => (
        <ItemCard key={`${item.kind}:${item.identifier}`} item={item} installed={isInstalled(item, lists)} ownBrand={ownBrand} onOpen={() => onOpen(item)} />
      ))}
    </div>
  );
}

function SearchResults({ query, ...rest }: HomeProps) {
  const assistants = useQuery(firstPage('assistant', query, 12));
  const skills = useQuery(firstPage('skill', query, 12));
  const mcp = useQuery(firstPage('mcp', query, 12));
  const loading = assistants.isPending || skills.isPending || mcp.isPending;
  const items = [...(assistants.data?.items ?? []), ...(skills.data?.items ?? []), ...(mcp.data?.items ?? [])];
  return (
    <section className="flex flex-col gap-3">
      <h3 className="text-base font-semibold">{`搜索结果 · “${query}”`}</h3>
      {loading ? <p className="text-sm text-muted-foreground"> 加载中…</p> : items.length === 0 ? <p className="text-sm text-muted-foreground">未找到相关内容</p> : <Cards items={items} {...rest} />}
    </section>
  );
}

function Recommended({ kind, title, empty, ...rest }: Omit<HomeProps, 'query'> & { kind: KindView; title: string; empty: string }) {
  const list = useQuery({ ...firstPage(kind, '', 8), staleTime: Infinity });
  const items = (list.data?.items ?? []).slice(0, 8);
  return (
    <section className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <h3 className="text-base font-semibold">{title}</h3>
        <button type="button" className={plainButton} onClick={() => rest.onView(kind)}>
          发现更多
        </button>
      </div>
      {list.isPending ? <p className="text-sm text-muted-foreground"> 加载中…</p> : items.length === 0 ? <p className="text-sm text-muted-foreground">{empty}</p> : <Cards items={items} {...rest} />}
    </section>
  );
}

export function HomeView(props: HomeProps) {
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-6 overflow-y-auto px-6 py-4" data-testid="community-home">
      {props.query ? (
        <SearchResults {...props} />
      ) : (
        <>
          <div className="flex items-center justify-between rounded-xl bg-gradient-to-r from-primary/20 to-transparent px-6 py-5">
            <span className="text-xl font-semibold text-foreground">一起来创作分享</span>
            <button type="button" className={primaryButton} onClick={() => props.onView('developer')}>
              加入创作
            </button>
          </div>
          <Recommended kind="assistant" title="助理推荐" empty="暂无推荐助理" {...props} />
          <Recommended kind="skill" title="技能推荐" empty="暂无推荐技能" {...props} />
        </>
      )}
    </div>
  );
}
