import { useEffect } from 'react';
import { invoke } from '@pollux/page';
import { api } from '../../shell/api';
import { connection } from '../../shell/session';
import { isDesktop, listenHostEvent } from '../../shell/host';
import { AppLinkManager } from './AppLinkManager';
import { startAppLinkHost, type AppLinkRequestEvent } from './appLinkHost';

export const appLinkManager = new AppLinkManager(api);

// Topic popups render the same layout; only the main window may answer link requests.
const isMainWindow = () => window.__POLLUX_BRIDGE__?.metadata?.windowLabel === 'main';

/** The main window's side of the app-window link road. */
export function AppLinkHost() {
  const bound = connection.getBase() !== '';
  useEffect(() => {
    if (!isDesktop() || !bound || !isMainWindow()) return;
    let stop: (() => void) | null = null;
    let gone = false;
    void startAppLinkHost(appLinkManager, {
      listen: (handler) => listenHostEvent<AppLinkRequestEvent>('app-link://request', handler),
      complete: (args) => invoke('complete_app_link_request', args),
    }).then((unlisten) => {
      if (gone) unlisten();
      else stop = unlisten;
    });
    return () => {
      gone = true;
      stop?.();
    };
  }, [bound]);
  return null;
}
