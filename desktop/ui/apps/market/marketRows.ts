import { appIdOf, type AppRecord } from '../appRecord';
import type { MarketAppItem } from '../install/marketInstallSpec';

export type MarketFilter = 'all' | 'notInstalled' | 'installed';

export const FILTER_LABELS: Record<MarketFilter, string> = { all: '全部', notInstalled: '未安装', installed: '已安装' };

export const OFFLINE_TEXT = '该应用已下架，当前仍可使用。';

export interface AppRow {
  identifier: string;
  name: string;
  description: string;
  icon: string;
  latestVersion: string;
  marketItem?: MarketAppItem;
  installedApp?: AppRecord;
  isOffline: boolean;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** Market items joined with the installed apps; installed apps no item names become offline rows. */
export function joinRows(items: MarketAppItem[], installed: AppRecord[]): AppRow[] {
  const byId = new Map(installed.map((app) => [appIdOf(app), app]));
  const rows: AppRow[] = items.map((item) => ({
    identifier: item.identifier,
    name: text(item.name) || item.identifier,
    description: text(item.description),
    icon: text(item.icon),
    latestVersion: text(item.latest_version),
    marketItem: item,
    installedApp: byId.get(item.identifier),
    isOffline: false,
  }));
  const named = new Set(items.map((item) => item.identifier));
  for (const app of installed) {
    const id = appIdOf(app);
    if (named.has(id)) continue;
    rows.push({
      identifier: id,
      name: text(app.name) || id,
      description: OFFLINE_TEXT,
      icon: text(app.icon),
      latestVersion: text(app.latest_version),
      installedApp: app,
      isOffline: true,
    });
  }
  return rows;
}

export function filterRows(rows: AppRow[], filter: MarketFilter, search: string): AppRow[] {
  const needle = search.trim().toLowerCase();
  return rows.filter((row) => {
    if (needle && !row.name.toLowerCase().includes(needle) && !row.identifier.toLowerCase().includes(needle)) return false;
    if (filter === 'all') return !row.isOffline;
    if (filter === 'installed') return row.installedApp !== undefined;
    return row.installedApp === undefined && !row.isOffline;
  });
}

export type RowAction = 'retryUninstall' | 'open' | 'update' | 'uninstall' | 'install';

/** The buttons a row offers, in order. */
export function rowActions(row: AppRow, pending: boolean): RowAction[] {
  if (pending) return ['retryUninstall'];
  if (!row.installedApp) return ['install'];
  const latest = text(row.marketItem?.latest_version);
  const update = latest !== '' && latest !== text(row.installedApp.latest_version);
  return update ? ['open', 'update', 'uninstall'] : ['open', 'uninstall'];
}

export const versionLabel = (row: AppRow): string => `v${text(row.installedApp?.latest_version) || row.latestVersion || '1.0.0'}`;

export const pageCount = (total: number, size: number): number => Math.max(1, Math.ceil(total / Math.max(1, size)));
