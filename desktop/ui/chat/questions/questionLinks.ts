// Opening a question's link, and the account-binding option that opens an app instead of answering.
import { api, rewriteRemoteBrowserUrl } from '../../shell/api';
import { openBrowserWindow } from '../../shell/host';
import { bindAccountGuide, type QuestionLink } from '../../shell/questions';
import { useUiStore } from '../../shell/state';
import { isRecord } from '../engine/types';

const OPEN_LIMIT_MS = 30_000;

async function installedApps(): Promise<Array<Record<string, unknown>>> {
  const list = await api.listInstalledApps().catch(() => []);
  return Array.isArray(list) ? list.filter(isRecord) : [];
}

const appIdOf = (app: Record<string, unknown>) => String(app.id ?? app.app_id ?? '');

async function openLink(link: QuestionLink): Promise<void> {
  if (link.account_id && link.app_id) {
    if (!link.direct) {
      const app = (await installedApps()).find((candidate) => appIdOf(candidate) === link.app_id);
      if (app) return useUiStore.getState().setActiveApp(link.app_id, { action: 'bind-login', account: link.account_id });
    }
    await api.invokeCapability('account.login.focus', {}, [link.account_id], link.app_id).catch(() => undefined);
  }
  // remote-browser pages open bare in the in-app window, through the device's path
  const target = rewriteRemoteBrowserUrl(link.url);
  await openBrowserWindow(target, target !== link.url);
}

/** Opens a link, giving up waiting after 30 s. */
export function openQuestionLink(link: QuestionLink): Promise<void> {
  return Promise.race([openLink(link), new Promise<void>((resolve) => setTimeout(resolve, OPEN_LIMIT_MS))]);
}

/** True when the option opened the binding app instead of being taken as an answer. */
export async function openBindingApp(question: string, value: string): Promise<boolean> {
  const guide = bindAccountGuide(question, value, await installedApps());
  if (!guide?.app) return false;
  useUiStore.getState().setActiveApp(appIdOf(guide.app), { action: 'bind-login' });
  return true;
}
