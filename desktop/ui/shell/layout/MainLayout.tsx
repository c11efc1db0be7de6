// Sidebar and the active tab's screen; some screens fill the window, two are kept once visited.
import { Suspense, useEffect, useRef, useState } from 'react';
import { api, markStale } from '../api';
import { useBrandStore, useSessionStore } from '../session';
import { recordEvent, setActivePageReader } from '../track';
import { useUiStore, type Tab } from '../state';
import { DeviceManagerSlot } from '../root/slots';
import { installEmployeeTransitions } from './employeeTransition';
import { SCREENS, VoiceSlot } from './screens';
import { Sidebar } from './Sidebar';
import { KEPT_SCREENS, QUILLMAR_CODE, fillsWindow, screenOf } from './tabs';

setActivePageReader(() => useUiStore.getState().activeTab);

/** `page.view` for every tab change; leaving community resets its first view. */
function usePageViews(activeTab: string): void {
  const previous = useRef<{ tab: string; since: number } | null>(null);
  useEffect(() => {
    const before = previous.current;
    if (before?.tab === activeTab) return;
    const now = Date.now();
    recordEvent('page.view', before ? { page: activeTab, from: before.tab, from_ms: now - before.since } : { page: activeTab });
    if (before?.tab === 'community') useUiStore.setState({ communityInitialView: 'home' });
    previous.current = { tab: activeTab, since: now };
  }, [activeTab]);
}

/** Once per signed-in device user: the device's default agents, then the lists they touch. */
function useDefaultAgents(): void {
  const userId = useSessionStore((state) => state.user?.id);
  const done = useRef<unknown>(undefined);
  useEffect(() => {
    if (userId === undefined || userId === null || done.current === userId) return;
    done.current = userId;
    api
      .bootstrapDefaultAgents()
      .then(() => Promise.all(['agents', 'sessions', 'installed-apps', 'connections'].map((key) => markStale(key))))
      .catch(() => undefined);
  }, [userId]);
}

/** Ctrl/Cmd+, opens the settings, as the user menu's shortcut says. */
function useSettingsShortcut(): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key === ',') {
        event.preventDefault();
        useUiStore.getState().openSettings();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}

function useEmployeeTransitions(): void {
  useEffect(
    () =>
      installEmployeeTransitions({
        enabled: () => useBrandStore.getState().brand.code === QUILLMAR_CODE,
        onTabChange: (listener) =>
          useUiStore.subscribe((state, previous) => {
            if (state.activeTab !== previous.activeTab) listener(state.activeTab, previous.activeTab);
          }),
      }),
    [],
  );
}

/** Kept screens visited so far, the active one included from its first render. */
function useKeptScreens(screen: Tab): readonly Tab[] {
  const visited = useRef<readonly Tab[]>([]);
  if (KEPT_SCREENS.includes(screen) && !visited.current.includes(screen)) visited.current = [...visited.current, screen];
  return visited.current;
}

export function MainLayout() {
  const activeTab = useUiStore((state) => state.activeTab);
  const brandCode = useBrandStore((state) => state.brand.code);
  const [managingDevices, setManagingDevices] = useState(false);
  const screen = screenOf(activeTab);
  const kept = useKeptScreens(screen);
  usePageViews(activeTab);
  useDefaultAgents();
  useSettingsShortcut();
  useEmployeeTransitions();

  const Active = SCREENS[screen];
  return (
    <div className="flex min-h-0 flex-1" data-testid="main-layout">
      {!fillsWindow(screen, brandCode) && <Sidebar onManageDevices={() => setManagingDevices(true)} />}
      <section className="app-content-panel relative min-w-0 flex-1 overflow-hidden bg-background">
        {kept.map((tab) => {
          const Kept = SCREENS[tab];
          return (
            <div key={tab} data-screen={tab} hidden={tab !== screen} className="h-full">
              <Suspense fallback={null}>
                <Kept />
              </Suspense>
            </div>
          );
        })}
        {!KEPT_SCREENS.includes(screen) && (
          <div key={screen} data-screen={screen} className="h-full">
            <Suspense fallback={null}>
              <Active />
            </Suspense>
          </div>
        )}
      </section>
      <Suspense fallback={null}>
        <DeviceManagerSlot open={managingDevices} onOpenChange={setManagingDevices} />
      </Suspense>
      <Suspense fallback={null}>
        <VoiceSlot />
      </Suspense>
    </div>
  );
}
