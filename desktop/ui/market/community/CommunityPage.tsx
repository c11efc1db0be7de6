// "社区": the market of assistants, skills, MCP services and apps, and the developer centre.
import { lazy, Suspense, useEffect, useState } from 'react';
import { ArrowLeft, Search } from 'lucide-react';
import { isSwitchOn, useBrandStore } from '../../shell/session';
import { useUiStore } from '../../shell/state';
import { QUILLMAR_CODE } from '../../shell/layout/tabs';
import { AppMarketSection } from '../../apps';
import { fieldClass, plainButton } from '../ui/buttons';
import { useDeviceLists } from './deviceLists';
import { HomeView } from './HomeView';
import { ItemDetailDialog } from './ItemDetailDialog';
import type { MarketItem } from './items';
import { KindList } from './KindList';
import { useDeveloperBadge } from './useDeveloperBadge';
import { KIND_VIEWS, navigation, viewOf, type CommunityView, type KindView } from './views';

const DeveloperCentre = lazy(() => import('../developer/DeveloperCentre'));

function useDebouncedQuery(text: string): string {
  const [query, setQuery] = useState(text.trim());
  useEffect(() => {
    const timer = setTimeout(() => setQuery(text.trim()), 300);
    return () => clearTimeout(timer);
  }, [text]);
  return query;
}

export default function CommunityPage() {
  const brand = useBrandStore((state) => state.brand);
  const ownBrand = brand.code === QUILLMAR_CODE;
  const appMarket = isSwitchOn(brand.features, 'appMarket');
  const initial = useUiStore((state) => state.communityInitialView);
  const [view, setView] = useState<CommunityView>(() => viewOf(initial, appMarket));
  const [search, setSearch] = useState('');
  const query = useDebouncedQuery(search);
  const [opened, setOpened] = useState<MarketItem | null>(null);
  const lists = useDeviceLists();
  const unread = useDeveloperBadge(view);
  useEffect(() => setView(viewOf(initial, appMarket)), [initial, appMarket]);

  const isKind = (KIND_VIEWS as readonly string[]).includes(view);
  return (
    <div className="flex h-full flex-col bg-background" data-testid="community">
      <header className="flex flex-wrap items-center gap-2 border-b border-border px-6 py-3">
        {!ownBrand && (
          <button type="button" className={plainButton} onClick={() => useUiStore.getState().setTab('home')}>
            <ArrowLeft aria-hidden className="h-4 w-4" />
            返回首页
          </button>
        )}
        <nav className="flex gap-1" aria-label="社区">
          {navigation(ownBrand, appMarket).map((entry) => (
            <button
              key={entry.view}
              type="button"
              data-community-view={entry.view}
              aria-current={view === entry.view ? 'page' : undefined}
              className={`relative rounded-md px-3 py-1.5 text-sm ${view === entry.view ? 'bg-accent font-medium text-foreground' : 'text-muted-foreground hover:text-foreground'}`}
              onClick={() => setView(entry.view)}
            >
              {entry.label}
              {entry.view === 'developer' && unread > 0 && (
                <span data-testid="developer-badge" className="ml-1 rounded-full bg-red-500 px-1.5 text-xs text-white">
                  {unread}
                </span>
              )}
            </button>
          ))}
        </nav>
        {view !== 'developer' && (
          <label className="relative ml-auto w-64">
            <Search aria-hidden className="absolute left-2 top-2 h-4 w-4 text-muted-foreground" />
            <input className={`${fieldClass} pl-7`} aria-label="搜索" placeholder="搜索" value={search} onChange={(event) => setSearch(event.target.value)} />
          </label>
        )}
      </header>
      <div className="flex min-h-0 flex-1 flex-col">
        {view === 'home' && <HomeView query={query} lists={lists} ownBrand={ownBrand} onOpen={setOpened} onView={setView} />}
        {isKind && <KindList key={view} kind={view as KindView} query={query} lists={lists} ownBrand={ownBrand} onOpen={setOpened} />}
        {view === 'app' && <AppMarketSection />}
        {view === 'developer' && (
          <Suspense fallback={<p className="p-6 text-sm text-muted-foreground"> 加载中…</p>}>
            <DeveloperCentre onHome={() => setView('home')} />
          </Suspense>
        )}
      </div>
      {opened && <ItemDetailDialog item={opened} lists={lists} onClose={() => setOpened(null)} />}
    </div>
  );
}
