// Tabs, the screens they show and the sidebar's entries.
import { isSwitchOn, type Brand } from '../session';
import type { Tab } from '../state';

export const SCREEN_TABS: readonly Tab[] = [
  'home', 'office', 'tasks', 'workplan', 'image', 'templates', 'community', 'files', 'pages', 'chat', 'agents', 'apps', 'memory', 'settings',
];

/** The screen of a tab value: settings for anything unknown. */
export const screenOf = (tab: string): Tab => ((SCREEN_TABS as readonly string[]).includes(tab) ? (tab as Tab) : 'settings');

/** Screens created on first visit and then kept, hidden while another tab is active. */
export const KEPT_SCREENS: readonly Tab[] = ['apps', 'image'];

export const QUILLMAR_CODE = 'quillmar';

/** Tabs that fill the window, without the sidebar. */
export const fillsWindow = (tab: Tab, brandCode: string): boolean =>
  tab === 'memory' || (tab === 'community' && brandCode !== QUILLMAR_CODE);

export interface SidebarEntry {
  label: string;
  tab: Tab;
  /** The brand's `menus` switch that shows the entry. */
  menu: string;
  /** Tabs on which the entry shows as active. */
  activeOn: readonly Tab[];
  icon: string;
}

const entry = (label: string, tab: Tab, icon: string, menu: string = tab, activeOn: readonly Tab[] = [tab]): SidebarEntry => ({
  label,
  tab,
  menu,
  activeOn,
  icon,
});

export const SIDEBAR_GROUPS: readonly (readonly SidebarEntry[])[] = [
  [
    entry('首页', 'home', 'home'),
    entry('办公室', 'office', 'office'),
    entry('radu', 'tasks', 'tasks'),
    entry('riri', 'workplan', 'workplan'),
    entry('我的团队', 'agents', 'agents', 'chat', ['chat', 'agents']),
    entry('应用', 'apps', 'apps'),
  ],
  [entry('内容创作', 'image', 'image'), entry('模板', 'templates', 'templates'), entry('社区', 'community', 'community'), entry('资源', 'files', 'files')],
];

export interface VisibilityContext {
  brand: Brand;
  workPlanInstalled: boolean;
}

export function isEntryVisible(item: SidebarEntry, { brand, workPlanInstalled }: VisibilityContext): boolean {
  if (!isSwitchOn(brand.menus, item.menu)) return false;
  if (item.tab === 'workplan') return isSwitchOn(brand.features, 'workplan') && workPlanInstalled;
  if (item.tab === 'community') return isSwitchOn(brand.features, 'community');
  return true;
}

export interface InstalledApp {
  id?: string;
  app_id?: string;
  platform?: string;
  manifest?: { platform?: string; entry_url?: string } | null;
}

const WORK_PLAN_ID = 'project-plan';

export const appIdOf = (app: InstalledApp): string => String(app.id ?? app.app_id ?? '');

/** The team planning app among the installed apps. */
export function isWorkPlanApp(app: InstalledApp): boolean {
  const id = appIdOf(app);
  if (id === 'carbon-plan-2') return false;
  const entrySegment = /^\/app\/([^/?#]+)/.exec(app.manifest?.entry_url ?? '')?.[1];
  return [id, app.platform, app.manifest?.platform, entrySegment].includes(WORK_PLAN_ID);
}
