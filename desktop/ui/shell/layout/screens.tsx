// The screen of each tab. Feature areas replace their entry here as they arrive; until then a
// tab shows its name.
import { lazy, Suspense, type ComponentType, type LazyExoticComponent } from 'react';
import type { Tab } from '../state';

/** An area's screen, loaded when first shown. */
function lazyScreen(Screen: LazyExoticComponent<ComponentType>, tab: Tab): ComponentType {
  const Loaded = () => (
    <Suspense fallback={<div className="h-full" />}>
      <Screen />
    </Suspense>
  );
  Loaded.displayName = `${tab}Screen`;
  return Loaded;
}

function OfficeScreen() {
  return <video className="h-full w-full object-cover" src="/app.mov" autoPlay muted loop playsInline />;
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
  tasks: lazyScreen(
    lazy(() => import('../../tasks/TasksScreen')),
    'tasks',
  ),
  memory: lazyScreen(
    lazy(() => import('../../settings/memory/MemoryScreen')),
    'memory',
  ),
};
