import { useEffect, useMemo, useRef, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { api, queries, recordUsage } from '../../shell/api';
import { connection, useSessionStore } from '../../shell/session';
import { dialogs, useUiStore } from '../../shell/state';
import { errorShape } from '../errorShape';
import { asAppList } from '../appRecord';
import { installFromMarket, refreshAppLists, reportMarketInstall } from '../install/installFromMarket';
import { PendingUninstallStore, uninstallScope } from '../install/pendingUninstall';
import { UNINSTALL_MESSAGE, UNINSTALL_TITLE, UninstallGuard } from '../install/uninstallGuard';
import { filterRows, FILTER_LABELS, joinRows, pageCount, rowActions, versionLabel, type AppRow, type MarketFilter, type RowAction } from './marketRows';
import { DEFAULT_PAGE, gridGaps, gridPageSize } from './pageSize';
import { useMarketPage } from './useMarketPage';

const ACTION_LABELS: Record<RowAction, string> = {
  retryUninstall: '重试永久卸载',
  open: '打开',
  update: '更新',
  uninstall: '卸载',
  install: '安装',
};

function usePageSize() {
  const box = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState({ ...DEFAULT_PAGE, size: DEFAULT_PAGE.columns * DEFAULT_PAGE.rows, width: 0 });
  useEffect(() => {
    const element = box.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const measure = () => {
      const style = getComputedStyle(element);
      const height = element.clientHeight - parseFloat(style.paddingTop || '0') - parseFloat(style.paddingBottom || '0');
      const width = element.clientWidth - parseFloat(style.paddingLeft || '0') - parseFloat(style.paddingRight || '0');
      const next = gridPageSize(width, height);
      setSize((shown) => (shown.size === next.size && shown.columns === next.columns ? shown : { ...next, width }));
    };
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    measure();
    return () => observer.disconnect();
  }, []);
  return { box, ...size };
}

function usePendingStore() {
  const userId = useSessionStore((state) => state.user?.id);
  return useMemo(
    () => new PendingUninstallStore(localStorage, uninstallScope(connection.getDeviceId() || connection.getBase(), userId)),
    [userId],
  );
}

function AppCard({ row, pending, busy, onAction }: { row: AppRow; pending: boolean; busy: boolean; onAction(action: RowAction): void }) {
  return (
    <div className="flex h-[200px] flex-col gap-2 rounded-xl border border-border bg-card p-4 text-card-foreground" data-testid="market-app">
      <div className="flex items-center gap-2">
        <span className="text-2xl">{/^https?:/.test(row.icon) ? '' : row.icon || '🧩'}</span>
        <div className="min-w-0">
          <div className="truncate font-medium">{row.name}</div>
          <div className="flex gap-2 text-xs text-muted-foreground">
            <span>应用</span>
            <span>{versionLabel(row)}</span>
            {row.isOffline && <span className="text-amber-600 dark:text-amber-400">已下架</span>}
          </div>
        </div>
      </div>
      <p className="line-clamp-3 flex-1 text-sm text-muted-foreground">{row.description || '应用'}</p>
      <div className="flex gap-2">
        {rowActions(row, pending).map((action) => (
          <button
            key={action}
            type="button"
            disabled={busy}
            className={`rounded-md px-3 py-1 text-xs disabled:opacity-60 ${action === 'install' || action === 'update' ? 'bg-primary text-primary-foreground' : 'border border-border hover:bg-accent'}`}
            onClick={() => onAction(action)}
          >
            {ACTION_LABELS[action]}
          </button>
        ))}
      </div>
    </div>
  );
}

/** The app section of the market: install, update, open and permanently uninstall apps. */
export default function AppMarketSection() {
  const [filter, setFilter] = useState<MarketFilter>('all');
  const [search, setSearch] = useState('');
  const [page, setPage] = useState(1);
  const [reloads, setReloads] = useState(0);
  const [busyRows, setBusyRows] = useState<Set<string>>(new Set());
  const [, rerender] = useState(0);
  const { box, size, width } = usePageSize();
  const installed = useQuery(queries.installedApps());
  const pendingStore = usePendingStore();
  const market = useMarketPage(filter, search, page, size, reloads);
  const recorded = useRef(false);

  useEffect(() => {
    if (recorded.current) return;
    recorded.current = true;
    recordUsage('app.market_open');
  }, []);
  useEffect(() => setPage(1), [search, filter, size]);

  const guard = useMemo(
    () =>
      new UninstallGuard(pendingStore, {
        confirm: () => dialogs.confirm(UNINSTALL_TITLE, { message: UNINSTALL_MESSAGE, confirmLabel: '永久卸载', danger: true }),
        uninstall: (id) => api.uninstallApp(id, true),
        failed: (error) => void dialogs.alert('卸载失败', errorShape(error).message),
        settled: () => {
          refreshAppLists();
          rerender((count) => count + 1);
        },
      }),
    [pendingStore],
  );

  const rows = filterRows(joinRows(market.items, asAppList(installed.data)), filter, search);
  const pages = market.fetchedAll ? pageCount(rows.length, size) : pageCount(market.total, size);
  const shown = market.fetchedAll ? rows.slice((page - 1) * size, page * size) : rows;

  const setBusy = (id: string, on: boolean) =>
    setBusyRows((current) => {
      const next = new Set(current);
      if (on) next.add(id);
      else next.delete(id);
      return next;
    });

  const act = async (row: AppRow, action: RowAction) => {
    if (action === 'open') return useUiStore.getState().setActiveApp(row.identifier);
    if (action === 'uninstall' || action === 'retryUninstall') {
      await guard.confirm(row.identifier);
      return rerender((count) => count + 1);
    }
    if (!row.marketItem) return;
    setBusy(row.identifier, true);
    try {
      await installFromMarket(row.marketItem);
      reportMarketInstall(row.identifier);
      refreshAppLists();
      setReloads((count) => count + 1);
    } catch (error) {
      await dialogs.alert('安装失败', errorShape(error).message);
    } finally {
      setBusy(row.identifier, false);
    }
  };

  const gaps = gridGaps(width);
  const searching = search.trim() !== '' || filter !== 'all';
  return (
    <div className="flex h-full flex-col" data-testid="app-market">
      <div className="flex flex-wrap items-center gap-2 px-6 pt-6">
        {(Object.keys(FILTER_LABELS) as MarketFilter[]).map((key) => (
          <button
            key={key}
            type="button"
            aria-pressed={filter === key}
            className={`rounded-full px-3 py-1 text-sm ${filter === key ? 'bg-primary text-primary-foreground' : 'border border-border hover:bg-accent'}`}
            onClick={() => setFilter(key)}
          >
            {FILTER_LABELS[key]}
          </button>
        ))}
        <input
          className="ml-auto w-56 rounded-md border border-input bg-background px-3 py-1 text-sm"
          value={search}
          placeholder="搜索应用"
          onChange={(event) => setSearch(event.target.value)}
        />
      </div>
      <div ref={box} className="min-h-0 flex-1 overflow-y-auto p-6">
        {market.loading ? (
          <p className="text-sm text-muted-foreground"> 加载中…</p>
        ) : shown.length === 0 ? (
          <p className="text-sm text-muted-foreground">{searching ? '未找到相关应用' : '市场暂无已上架应用'}</p>
        ) : (
          <div className="grid" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(280px, 1fr))', columnGap: gaps.column, rowGap: gaps.row }}>
            {shown.map((row) => (
              <AppCard
                key={row.identifier}
                row={row}
                pending={pendingStore.has(row.identifier)}
                busy={busyRows.has(row.identifier)}
                onAction={(action) => void act(row, action)}
              />
            ))}
          </div>
        )}
      </div>
      {pages > 1 && (
        <div className="flex items-center justify-center gap-3 pb-4 text-sm">
          <button type="button" disabled={page <= 1} className="rounded-md border border-border px-3 py-1 disabled:opacity-50" onClick={() => setPage(page - 1)}>
            上一页
          </button>
          <span>{`第 ${page} / ${pages} 页`}</span>
          <button type="button" disabled={page >= pages} className="rounded-md border border-border px-3 py-1 disabled:opacity-50" onClick={() => setPage(page + 1)}>
            下一页
          </button>
        </div>
      )}
    </div>
  );
}
