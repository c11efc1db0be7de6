// The page's root: brand first, then the session decides what the window shows.
import { Suspense, useEffect } from 'react';
import { startClientUpdatePolling } from '../host';
import { getDeviceToken, startHomeTokenRefresh, useBrandStore, useSessionStore } from '../session';
import { dialogs, DialogHost } from '../state/dialogs';
import { NoticeHost } from '../state/toasts';
import { useUiStore } from '../state/uiStore';
import { TitleBar, showsTitleBar } from '../layout/TitleBar';
import { DeviceSelectionSlot, SignInSlot } from './slots';
import { preloadable } from './preloadable';
import { Spinner } from './Spinner';

// The signed-in shell loads on first use, so the entry script stays small; with a stored device
// session it is fetched at once, alongside the session check that decides whether it is needed.
const { Screen: AuthedShell, preload: preloadAuthedShell } = preloadable(() => import('./AuthedShell').then((m) => m.AuthedShell));
if (getDeviceToken()) void preloadAuthedShell();

export const BRAND_ERROR_TEXT = '品牌配置加载失败';

function BrandError({ message }: { message: string }) {
  const load = useBrandStore((state) => state.load);
  return (
    <div data-testid="brand-error" className="flex flex-1 flex-col items-center justify-center gap-3">
      <p className="text-sm text-muted-foreground">{message || BRAND_ERROR_TEXT}</p>
      <button type="button" className="rounded-md bg-primary px-4 py-1.5 text-sm text-primary-foreground" onClick={() => void load()}>
        重试
      </button>
    </div>
  );
}

function SessionScreen() {
  const status = useSessionStore((state) => state.status);
  switch (status) {
    case 'loading':
      return <Spinner label="session-loading" />;
    case 'anon':
      return <SignInSlot />;
    case 'binding':
      return <DeviceSelectionSlot />;
    case 'authed':
      return <AuthedShell />;
  }
}

function SessionContent() {
  return (
    <Suspense fallback={<Spinner label="screen-loading" />}>
      <SessionScreen />
    </Suspense>
  );
}

/** Once the brand is ready: the session's bootstrap, update polling and the Home token refresh. */
let bootstrapped = false;

function useReadyBrandServices(): void {
  const layout = useBrandStore((state) => state.brand.layoutVariant);
  useEffect(() => {
    // once per page, even when effects run twice in development
    if (!bootstrapped) {
      bootstrapped = true;
      void useSessionStore.getState().bootstrap();
    }
    return startHomeTokenRefresh();
  }, []);
  useEffect(
    () =>
      startClientUpdatePolling({
        layout,
        confirm: dialogs.confirm,
        openSettings: (section) => useUiStore.getState().openSettings(section),
        setUpdateNoticeVersion: (version) => useUiStore.getState().setUpdateNoticeVersion(version),
      }),
    [layout],
  );
}

function ReadyPage() {
  const brand = useBrandStore((state) => state.brand);
  useReadyBrandServices();
  return (
    <div className="flex h-full flex-col" data-layout={brand.layoutVariant} data-oem={brand.code}>
      {showsTitleBar() && <TitleBar />}
      <div className="flex min-h-0 flex-1 flex-col">
        <SessionContent />
      </div>
    </div>
  );
}

export function Root() {
  const status = useBrandStore((state) => state.status);
  const error = useBrandStore((state) => state.error);
  return (
    <>
      {status === 'ready' ? (
        <ReadyPage />
      ) : (
        <div className="flex h-full flex-col">
          {showsTitleBar() && <TitleBar />}
          {status === 'loading' ? <Spinner label="brand-loading" /> : <BrandError message={error} />}
        </div>
      )}
      <DialogHost />
      <NoticeHost />
    </>
  );
}
