import { appIdOf, isWorkPlanApp, type InstalledApp } from '../shell/layout/tabs';
import { fillEntryPlaceholder } from './entryPath';

/** An installed app as GET /api/apps/installed lists it (the fields the pages read). */
export interface AppRecord extends InstalledApp {
  name?: string;
  icon?: string;
  latest_version?: string;
  manifest?: {
    entry_url?: string;
    icon?: string;
    platform?: string;
    capabilities?: unknown;
    frontend_direct?: unknown;
  } | null;
}

export const OPS_SUPPORT_ID = 'ops-support-center';

export { appIdOf, isWorkPlanApp };

export const appName = (app: AppRecord): string => app.name || appIdOf(app);

export const asAppList = (value: unknown): AppRecord[] =>
  Array.isArray(value) ? value.filter((app): app is AppRecord => typeof app === 'object' && app !== null && appIdOf(app) !== '') : [];

/** The entry path with the placeholder filled; an app without one opens its own folder. */
export function entryPathOf(app: AppRecord): string {
  const id = appIdOf(app);
  const entry = app.manifest?.entry_url;
  return typeof entry === 'string' && entry ? fillEntryPlaceholder(entry, id) : `/app/${encodeURIComponent(id)}/`;
}

/** Only entries under `/app/` live on the device; anything else (`/apps/…` included) is outside. */
export const isDeviceEntry = (entryPath: string): boolean => entryPath.startsWith('/app/');

export const hasCapabilities = (app: AppRecord): boolean =>
  Array.isArray(app.manifest?.capabilities) && app.manifest.capabilities.length > 0;
