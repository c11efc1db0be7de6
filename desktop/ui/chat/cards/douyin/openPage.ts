// Opens a platform page: through the account's box browser when the work came from one (falling
// back to a plain window with a notice), else directly. One opening at a time, 30 s at most.
import { api, rewriteRemoteBrowserUrl } from '../../../shell/api';
import { openBrowserWindow } from '../../../shell/host';
import { notices } from '../../../shell/state';
import type { AccountBox } from './readers';

export const OPEN_GIVE_UP_MS = 30_000;

export interface OpenDeps {
  invoke: (capability: string, params: unknown, accountIds: unknown, appId: string) => Promise<unknown>;
  open: (url: string) => Promise<void>;
  warn: (title: string, message: string) => void;
  giveUpMs: number;
}

const defaults: OpenDeps = {
  invoke: (capability, params, accountIds, appId) => api.invokeCapability(capability, params, accountIds, appId),
  open: (url) => openBrowserWindow(url),
  warn: (title, message) => notices.info(title, message),
  giveUpMs: OPEN_GIVE_UP_MS,
};

let opening = false;

function remotePage(result: unknown): string | null {
  const record = result && typeof result === 'object' ? (result as Record<string, unknown>) : null;
  const data = record?.data && typeof record.data === 'object' ? (record.data as Record<string, unknown>) : record;
  return data?.opened === true && typeof data.novncUrl === 'string' && data.novncUrl ? data.novncUrl : null;
}

function giveUp<T>(work: Promise<T>, ms: number): Promise<T | null> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const expiry = new Promise<null>((resolve) => (timer = setTimeout(() => resolve(null), ms)));
  return Promise.race([work, expiry]).finally(() => clearTimeout(timer));
}

/** False when another opening is still running. */
export async function openDouyinPage(url: string, box: AccountBox | null, deps: Partial<OpenDeps> = {}): Promise<boolean> {
  const { invoke, open, warn, giveUpMs } = { ...defaults, ...deps };
  if (opening) return false;
  opening = true;
  try {
    if (!box) {
      await open(url);
      return true;
    }
    const result = await giveUp(invoke('account.page.open', { url }, [box.accountId], box.appId).catch(() => null), giveUpMs);
    const remote = remotePage(result);
    if (remote) {
      await open(rewriteRemoteBrowserUrl(remote));
      return true;
    }
    warn('没能用盒子里的抖音打开', '先用普通窗口打开了,可能需要登录才能看全');
    await open(url);
    return true;
  } finally {
    opening = false;
  }
}
