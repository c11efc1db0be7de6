import { useCallback, useEffect, useRef, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { queries } from '../../shell/api';
import { connection, useBrandStore, useSessionStore } from '../../shell/session';
import { useUiStore } from '../../shell/state';
import { QUILLMAR_CODE } from '../../shell/layout/tabs';
import { appIdOf, appName, asAppList, isWorkPlanApp, OPS_SUPPORT_ID, type AppRecord } from '../appRecord';
import { useOpsFrameBase } from '../opsSupport/useOpsFrameBase';
import { AppToolPanel } from './AppToolPanel';
import { AccountBindDialog } from './dialogs/AccountBindDialog';
import { frameBaseFor } from './frameChoice';
import { frameSpec } from './frameAddress';
import type { HostAction } from './messages';
import { AppTabStrip } from './tabs/AppTabStrip';
import { checkForUpdate } from './update/updateFlow';
import { useBridge } from './useBridge';
import { useFrameLoad } from './useFrameLoad';

export interface AppHostViewProps {
  appId?: string | null;
  entryParams?: Record<string, unknown> | null;
  showHeader?: boolean;
  onBack?: () => void;
  /** Told after a work-plan host action was honoured. */
  onHostAction?: (action: HostAction) => void;
}

function AppSwitcher({ apps, app, onBack }: { apps: AppRecord[]; app: AppRecord; onBack?: () => void }) {
  const brandCode = useBrandStore((state) => state.brand.code);
  const userId = useSessionStore((state) => state.user?.id);
  const setActiveApp = useUiStore((state) => state.setActiveApp);
  const shown = apps.filter((entry) => !isWorkPlanApp(entry));
  const activeId = appIdOf(app);
  if (!onBack && shown.length <= 1) return <div className="flex-1" />;
  return (
    <div className="flex min-w-0 flex-1 items-center gap-2">
      {onBack && (
        <button type="button" className="shrink-0 rounded-md px-2 py-1 text-sm hover:bg-accent" onClick={onBack}>
          返回我的应用
        </button>
      )}
      {brandCode === QUILLMAR_CODE ? (
        <AppTabStrip apps={shown} activeId={activeId} userId={userId} deviceId={connection.getDeviceId()} onSelect={(id) => setActiveApp(id)} />
      ) : (
        <div className="flex min-w-0 flex-1 gap-1 overflow-x-auto">
          {shown.map((entry) => (
            <button key={appIdOf(entry)} type="button" className="shrink-0 rounded-md px-3 py-1 text-sm hover:bg-accent" onClick={() => setActiveApp(appIdOf(entry))}>
              {appName(entry)}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}

interface FrameProps {
  app: AppRecord;
  apps: AppRecord[];
  entryParams: Record<string, unknown> | null;
  showHeader: boolean;
  onBack?: () => void;
  onHostAction?: (action: HostAction) => void;
}

// Keyed by the app id: a newly shown app starts with a fresh cache-buster and load state.
function AppFrame({ app, apps, entryParams, showHeader, onBack, onHostAction }: FrameProps) {
  const appId = appIdOf(app);
  const isOps = appId === OPS_SUPPORT_ID;
  const [cacheBuster, setCacheBuster] = useState(() => String(Date.now()));
  const [reload, setReload] = useState(0);
  const frame = useRef<HTMLIFrameElement>(null);
  const opsValue = useOpsFrameBase(isOps, reload);
  const { base, relayToken } = frameBaseFor(isOps, opsValue);
  const spec = frameSpec({ app, entryParams, base, relayToken, cacheBuster, pageOrigin: window.location.origin });
  const loadKey = `${appId}:${spec.address ?? ''}:${reload}`;
  const load = useFrameLoad(loadKey);

  const renew = (updated: boolean) => updated && setCacheBuster(String(Date.now()));
  useEffect(() => {
    void checkForUpdate(app, false).then(renew);
    // once per shown app: the component is keyed by the app id
  }, []);

  const hostAction = useCallback(
    (action: HostAction) => {
      if (!isWorkPlanApp(app)) return;
      const ui = useUiStore.getState();
      ui.setWorkplanAppId(null);
      ui.setTab('workplan');
      onHostAction?.(action);
    },
    [app, onHostAction],
  );
  useBridge({ frame, app, appId, outside: spec.outside, frameOrigin: spec.frameOrigin, directOrigin: spec.directOrigin, onHostAction: hostAction });

  return (
    <>
      {showHeader && (
        <div className="flex items-center gap-2 border-b border-border px-3 py-2">
          <AppSwitcher apps={apps} app={app} onBack={onBack} />
          <AppToolPanel app={app} deviceEntry={!spec.outside} onUpdate={() => void checkForUpdate(app, true).then(renew)} />
        </div>
      )}
      <div className="relative min-h-0 flex-1">
        {spec.address && (
          <iframe
            key={loadKey}
            ref={frame}
            title={appName(app)}
            src={spec.address}
            sandbox={spec.sandbox}
            allow={spec.allow}
            referrerPolicy="no-referrer"
            className="h-full w-full border-0 bg-background"
            onLoad={load.onLoad}
            onError={load.onError}
            data-testid="app-frame"
          />
        )}
        {(!load.loaded || load.error) && (
          <div className="absolute inset-0 flex flex-col items-center justify-center gap-3 bg-background text-sm text-muted-foreground">
            <p>{load.error || `正在打开${appName(app)}…`}</p>
            {load.error && (
              <button type="button" className="rounded-md border border-border px-3 py-1 hover:bg-accent" onClick={() => setReload((count) => count + 1)}>
                重新加载
              </button>
            )}
          </div>
        )}
      </div>
    </>
  );
}

export function AppHostView({ appId: givenId, entryParams: givenParams, showHeader = true, onBack, onHostAction }: AppHostViewProps) {
  const storeId = useUiStore((state) => state.activeAppId);
  const storeParams = useUiStore((state) => state.activeAppEntryParams);
  const appId = givenId === undefined ? storeId : givenId;
  const entryParams = givenParams === undefined ? storeParams : givenParams;
  const installed = useQuery(queries.installedApps());
  const apps = asAppList(installed.data);
  const app = apps.find((entry) => appIdOf(entry) === appId) ?? null;
  if (!app) {
    return (
      <div className="flex h-full items-center justify-center text-sm text-muted-foreground">
        {installed.isPending && appId ? `正在打开${appId}…` : '未选择应用'}
      </div>
    );
  }
  return (
    <div className="flex h-full min-h-0 flex-col" data-testid="app-host">
      <AppFrame
        key={appIdOf(app)}
        app={app}
        apps={apps}
        entryParams={entryParams}
        showHeader={showHeader}
        onBack={onBack}
        onHostAction={onHostAction}
      />
      <AccountBindDialog />
    </div>
  );
}
