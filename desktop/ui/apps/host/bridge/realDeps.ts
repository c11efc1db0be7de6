import { api, appTokenCache, queries, queryClient } from '../../../shell/api';
import { openBrowserWindow } from '../../../shell/host';
import { useUiStore } from '../../../shell/state';
import { saveOrDownload } from '../../../shared/files/saveFile';
import { appLinkManager } from '../../applink/AppLinkHost';
import { requestBinding } from '../dialogs/bindRequests';
import type { BridgeDeps } from './types';

type Skill = { id?: unknown; title?: unknown };

async function serverSkills(refetch = false): Promise<Skill[]> {
  const options = queries.serverSkills();
  const list = refetch ? await queryClient.fetchQuery({ ...options, staleTime: 0 }) : await queryClient.ensureQueryData(options);
  return Array.isArray(list) ? (list as Skill[]) : [];
}

/** The bridge's ties to the signed-in page. */
export const realBridgeDeps: BridgeDeps = {
  tokens: appTokenCache((appId) => api.mintAppToken(appId)),
  links: appLinkManager,
  bindAccount: (request) => requestBinding(request),
  skills: {
    serverSkills,
    enabled: () => useUiStore.getState().agentSkills,
    toggle: (id) => useUiStore.getState().toggleAgentSkill(id),
  },
  openBrowser: (url) => openBrowserWindow(url, true),
  save: (request) => saveOrDownload(request),
  openChat: (sessionId, agentId) => {
    const ui = useUiStore.getState();
    ui.activateChatTarget(agentId ?? ui.activeAgentId, sessionId);
    ui.setTab('chat');
  },
};
