// The screen of each tab. Feature areas replace their entry here as they arrive; until then a
// tab shows its name.
import { lazy, Suspense, type ComponentType } from 'react';
import type { Tab } from '../state';
import { Spinner } from '../root/Spinner';
import { useShippedVideo } from './shippedVideo';

export const OFFICE_VIDEO = '/app.mov';

// Areas arrive through their index files, each in a chunk of its own, behind a spinner while it loads.
function areaScreen(load: () => Promise<{ default: ComponentType }>, label: string): ComponentType {
  const Area = lazy(load);
  const Screen = () => (
    <Suspense fallback={<Spinner label={label} />}>
      <Area />
    </Suspense>
  );
  Screen.displayName = `${label}Screen`;
  return Screen;
}

const SettingsScreen = areaScreen(() => import('../../settings').then((m) => ({ default: m.SettingsScreen })), 'settings-loading');
const FilesScreen = areaScreen(() => import('../../knowledge').then((m) => ({ default: m.ResourceSpace })), 'screen-loading');
const DocumentsScreen = areaScreen(() => import('../../knowledge').then((m) => ({ default: m.DocumentsScreen })), 'screen-loading');
const AppsScreen = areaScreen(() => import('../../apps').then((m) => ({ default: m.AppsScreen })), 'screen-loading');
const WorkPlanScreen = areaScreen(() => import('../../accounts').then((m) => m.loadWorkPlanScreen()), 'screen-loading');
const ChatWorkspace = areaScreen(() => import('../../chat/screen/ChatWorkspace'), 'screen-loading');
const CanvasScreen = areaScreen(() => import('../../canvas/CanvasArea'), 'screen-loading');
const TeamScreen = areaScreen(() => import('../../market').then((m) => ({ default: m.MyTeam })), 'screen-loading');
const CommunityScreen = areaScreen(() => import('../../market').then((m) => ({ default: m.CommunityPage })), 'screen-loading');
const TasksScreen = areaScreen(() => import('../../tasks/TasksScreen'), 'screen-loading');
const HomeScreen = areaScreen(() => import('../../home/HomeScreen'), 'screen-loading');
const TemplateCentre = areaScreen(() => import('../../templates/TemplateCentre'), 'screen-loading');
const MemoryScreen = areaScreen(() => import('../../settings/memory/MemoryScreen'), 'screen-loading');

function OfficeScreen() {
  const shipped = useShippedVideo(OFFICE_VIDEO);
  return (
    <div data-testid="office" className="h-full w-full">
      {shipped && <video className="h-full w-full object-cover" src={OFFICE_VIDEO} autoPlay muted loop playsInline />}
    </div>
  );
}

const TITLES: Record<Tab, string> = {
  home: '首页',
  office: '办公室',
  tasks: 'radu',
  workplan: 'riri',
  image: '内容创作',
  templates: '模板',
  community: '社区',
  files: '资源',
  pages: '文稿',
  chat: '对话',
  agents: '我的团队',
  apps: '应用',
  memory: '记忆',
  settings: '设置',
};

function placeholder(tab: Tab): ComponentType {
  const Screen = () => (
    <div className="flex h-full items-center justify-center text-lg text-muted-foreground">
      <h1>{TITLES[tab]}</h1>
    </div>
  );
  Screen.displayName = `${tab}Screen`;
  return Screen;
}

/** The floating voice assistant, loaded apart from the main chunk. */
export const VoiceSlot = lazy(() => import('../../settings/voice/VoiceSlot'));

export const SCREENS: Record<Tab, ComponentType> = {
  ...(Object.fromEntries((Object.keys(TITLES) as Tab[]).map((tab) => [tab, placeholder(tab)])) as Record<Tab, ComponentType>),
  office: OfficeScreen,
  settings: SettingsScreen,
  files: FilesScreen,
  pages: DocumentsScreen,
  apps: AppsScreen,
  workplan: WorkPlanScreen,
  chat: ChatWorkspace,
  templates: TemplateCentre,
  home: HomeScreen,
  image: CanvasScreen,
  community: CommunityScreen,
  agents: TeamScreen,
  tasks: TasksScreen,
  memory: MemoryScreen,
};
