import { useEffect, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { PanelLeftClose, PanelLeftOpen, Search } from 'lucide-react';
import { queries } from '../api';
import { appVersion } from '../host';
import { useBrandStore } from '../session';
import { recordEvent } from '../track';
import { PALETTE_TOGGLE_EVENT, UserMenu, useUiStore, type Tab } from '../state';
import { AssetIcon, sidebarIcon } from './AssetIcon';
import { QUILLMAR_CODE, SIDEBAR_GROUPS, appIdOf, isEntryVisible, isWorkPlanApp, screenOf, type InstalledApp, type SidebarEntry } from './tabs';

function useAppVersion(): string {
  const [version, setVersion] = useState('');
  useEffect(() => {
    let live = true;
    appVersion().then(
      (v) => live && setVersion(v),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);
  return version;
}

const appsOf = (data: unknown): InstalledApp[] => {
  if (Array.isArray(data)) return data as InstalledApp[];
  const apps = (data as { apps?: unknown } | null)?.apps;
  return Array.isArray(apps) ? (apps as InstalledApp[]) : [];
};

function BrandLogo({ src, name }: { src: string; name: string }) {
  const [failed, setFailed] = useState(false);
  if (!src || failed) {
    return <span className="flex h-8 w-8 items-center justify-center rounded-lg bg-primary text-sm font-bold text-primary-foreground">{name.slice(0, 1)}</span>;
  }
  return <img src={src} alt="" className="h-8 w-8 rounded-lg object-contain" onError={() => setFailed(true)} />;
}

export function Sidebar({ onManageDevices }: { onManageDevices(): void }) {
  const brand = useBrandStore((state) => state.brand);
  const activeTab = screenOf(useUiStore((state) => state.activeTab));
  const activeAppId = useUiStore((state) => state.activeAppId);
  const [collapsed, setCollapsed] = useState(false);
  const version = useAppVersion();
  const installed = appsOf(useQuery(queries.installedApps()).data);
  const studio = brand.layoutVariant === 'studio';
  const narrow = studio || collapsed;
  const visibility = { brand, workPlanInstalled: installed.some(isWorkPlanApp) };

  const open = (tab: Tab) => {
    recordEvent('nav.click', { target: tab });
    const ui = useUiStore.getState();
    if (tab !== 'apps') return ui.setTab(tab);
    if (brand.code === QUILLMAR_CODE) return ui.setActiveApp(null);
    const current = installed.find((app) => appIdOf(app) === activeAppId);
    const chosen = current ?? installed.find((app) => !isWorkPlanApp(app));
    ui.setActiveApp(chosen ? appIdOf(chosen) : null);
  };

  const entryButton = (item: SidebarEntry) => {
    const active = item.activeOn.includes(activeTab);
    return (
      <button
        key={item.label}
        type="button"
        data-track={`nav:${item.tab}`}
        data-nav={item.tab}
        aria-current={active ? 'page' : undefined}
        title={item.label}
        onClick={() => open(item.tab)}
        className={`flex w-full items-center gap-3 rounded-lg px-3 py-2 text-sm transition-colors ${
          active ? 'bg-[rgb(var(--brand-surface))] font-medium text-[rgb(var(--brand-text))]' : 'text-sidebar-foreground hover:bg-accent'
        } ${narrow ? 'justify-center px-0' : ''}`}
      >
        <AssetIcon src={sidebarIcon(item.icon)} size={18} />
        {!narrow && <span className="truncate">{item.label}</span>}
      </button>
    );
  };

  return (
    <aside
      data-testid="sidebar"
      className={`home-sidebar flex shrink-0 flex-col border-r border-border bg-sidebar text-sidebar-foreground transition-[width] ${narrow ? 'w-[72px]' : 'w-[220px]'}`}
    >
      <div className={`flex items-center gap-2 px-3 pb-2 pt-4 ${narrow ? 'flex-col' : ''}`}>
        <button type="button" data-track="nav:logo" className="flex min-w-0 items-center gap-2" onClick={() => open('home')}>
          <BrandLogo src={brand.branding.logoIcon} name={brand.shortName || brand.name} />
          {!narrow && <span className="truncate text-sm font-semibold">{brand.name}</span>}
          {!narrow && version && <span className="text-xs text-muted-foreground">v{version}</span>}
        </button>
        {studio && version && <span className="rounded-full bg-muted px-1.5 text-[10px] text-muted-foreground">v{version}</span>}
        {!studio && (
          <button
            type="button"
            className="ml-auto rounded-md p-1 text-muted-foreground hover:bg-accent"
            aria-label={collapsed ? '展开侧边栏' : '收起侧边栏'}
            title={collapsed ? '展开侧边栏' : '收起侧边栏'}
            onClick={() => setCollapsed(!collapsed)}
          >
            {collapsed ? <PanelLeftOpen className="h-4 w-4" /> : <PanelLeftClose className="h-4 w-4" />}
          </button>
        )}
      </div>
      <div className="px-3 pb-2">
        <button
          type="button"
          data-testid="sidebar-search"
          className={`flex w-full items-center gap-2 rounded-lg border border-border bg-background px-3 py-1.5 text-sm text-muted-foreground hover:bg-accent ${narrow ? 'justify-center px-0' : ''}`}
          onClick={() => window.dispatchEvent(new Event(PALETTE_TOGGLE_EVENT))}
          title="搜索/新建"
        >
          <Search className="h-4 w-4" />
          {!narrow && <span>搜索/新建</span>}
        </button>
      </div>
      <nav className="flex-1 space-y-4 overflow-y-auto px-3 py-2" data-track="sidebar">
        {SIDEBAR_GROUPS.map((group, i) => (
          <div key={i} className="space-y-1">
            {group.filter((item) => isEntryVisible(item, visibility)).map(entryButton)}
          </div>
        ))}
      </nav>
      <div className="border-t border-border p-2">
        <UserMenu compact={narrow} onManageDevices={onManageDevices} />
      </div>
    </aside>
  );
}
