import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { LayoutGrid, RefreshCw, Store } from 'lucide-react';
import { queries } from '../../shell/api';
import { useUiStore } from '../../shell/state';
import { appIdOf, appName, asAppList, isWorkPlanApp, type AppRecord } from '../appRecord';
import { AppHostView } from '../host/AppHostView';
import { clipGrow, enterGrid, fadeOut } from './motion';

const TILE = 'flex h-32 flex-col items-center justify-center gap-2 rounded-xl border border-border bg-card p-3 text-sm text-card-foreground hover:bg-accent';

function AppIcon({ app }: { app: AppRecord }) {
  const icon = app.icon || app.manifest?.icon || '';
  if (/^https?:\/\//.test(icon)) return <img src={icon} alt="" className="h-10 w-10 rounded-lg" referrerPolicy="no-referrer" />;
  return <span className="text-3xl">{icon || <LayoutGrid className="h-8 w-8" />}</span>;
}

function GridState({ apps, loading, failed, onRetry, onOpen }: {
  apps: AppRecord[];
  loading: boolean;
  failed: boolean;
  onRetry(): void;
  onOpen(app: AppRecord, tile: HTMLElement): void;
}) {
  const openMarket = useUiStore((state) => state.openAppMarket);
  const heading = useRef<HTMLDivElement>(null);
  const grid = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (!loading) enterGrid(heading.current, [...(grid.current?.querySelectorAll<HTMLElement>('[data-tile]') ?? [])]);
  }, [loading]);
  let body;
  if (loading) {
    body = Array.from({ length: 6 }, (_, index) => <div key={index} className={`${TILE} animate-pulse`} aria-label="正在加载应用" />);
  } else if (failed) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 text-sm">
        <p className="font-medium">暂时无法加载应用</p>
        <p className="text-muted-foreground">请检查设备连接，然后重新加载。</p>
        <button type="button" className="flex items-center gap-1 rounded-md border border-border px-3 py-1 hover:bg-accent" onClick={onRetry}>
          <RefreshCw className="h-4 w-4" /> 重新加载
        </button>
      </div>
    );
  } else if (apps.length === 0) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 text-sm">
        <p className="font-medium">还没有安装应用</p>
        <p className="text-muted-foreground">从应用市场选择需要的工具，安装后会出现在这里。</p>
        <button type="button" className="flex items-center gap-1 rounded-md border border-border px-3 py-1 hover:bg-accent" onClick={openMarket}>
          <Store className="h-4 w-4" /> 浏览应用市场
        </button>
      </div>
    );
  } else {
    body = [
      ...apps.map((app) => (
        <button key={appIdOf(app)} type="button" data-tile aria-label={`打开${appName(app)}`} className={TILE} onClick={(event) => onOpen(app, event.currentTarget)}>
          <AppIcon app={app} />
          <span className="max-w-full truncate">{appName(app)}</span>
        </button>
      )),
      <button key="market" type="button" data-tile className={TILE} onClick={openMarket}>
        <Store className="h-8 w-8" />
        <span>应用市场</span>
      </button>,
    ];
  }
  return (
    <div className="h-full overflow-y-auto p-8">
      <div ref={heading}>
        <h1 className="text-xl font-semibold">我的应用</h1>
        <p className="mt-1 text-sm text-muted-foreground">选择一个应用开始工作</p>
      </div>
      <div ref={grid} className="mt-6 grid grid-cols-[repeat(auto-fill,minmax(140px,1fr))] gap-4">
        {body}
      </div>
    </div>
  );
}

/** The apps tab: a grid of installed apps; the chosen one opens in the host view. */
export function MyAppsPage() {
  const installed = useQuery(queries.installedApps());
  const activeAppId = useUiStore((state) => state.activeAppId);
  const panel = useRef<HTMLDivElement>(null);
  const backdrop = useRef<HTMLDivElement>(null);
  const tile = useRef<HTMLElement | null>(null);
  const [opening, setOpening] = useState(false);
  const apps = asAppList(installed.data);

  const open = (app: AppRecord, element: HTMLElement) => {
    const ui = useUiStore.getState();
    if (isWorkPlanApp(app)) return ui.setTab('workplan');
    tile.current = element;
    setOpening(true);
    ui.setActiveApp(appIdOf(app));
  };

  useEffect(() => {
    if (!opening || !panel.current) return;
    const grow = tile.current ? clipGrow(panel.current, tile.current, '12px') : null;
    const fade = backdrop.current ? fadeOut(backdrop.current) : null;
    void Promise.all([grow?.finished, fade?.finished]).catch(() => undefined).finally(() => setOpening(false));
  }, [opening]);

  const back = () => {
    const clear = () => useUiStore.getState().setActiveApp(null);
    const shrink = panel.current && tile.current?.isConnected ? clipGrow(panel.current, tile.current, '12px', true) : null;
    if (!shrink) return clear();
    void shrink.finished.catch(() => undefined).finally(clear);
  };

  const showHost = Boolean(activeAppId) && (installed.isSuccess || (installed.isPending && !installed.isError));
  return (
    <div className="relative h-full">
      {(!showHost || opening) && (
        <div ref={backdrop} className="absolute inset-0">
          <GridState
            apps={apps}
            loading={installed.isPending}
            failed={installed.isError}
            onRetry={() => void installed.refetch()}
            onOpen={open}
          />
        </div>
      )}
      {showHost && (
        <div ref={panel} className="absolute inset-0 bg-background">
          <AppHostView onBack={back} />
        </div>
      )}
    </div>
  );
}
