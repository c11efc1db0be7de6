import { api } from '../../../shell/api';
import { dialogs } from '../../../shell/state';
import { appIdOf, appName, type AppRecord } from '../../appRecord';
import { installFromMarket, refreshAppLists, reportMarketInstall } from '../../install/installFromMarket';
import type { MarketAppItem } from '../../install/marketInstallSpec';
import { newerVersion, offerMessage } from './updateOffer';

// Offers made while the page lives, so a declined version is not asked again.
const offered = new Set<string>();
let running = false;

async function marketItem(appId: string): Promise<MarketAppItem> {
  const reply = await api.market.detail('app', appId);
  if (!reply.success || !reply.data) throw new Error(reply.message || 'market detail unavailable');
  return reply.data as MarketAppItem;
}

async function installWithRetry(item: MarketAppItem, name: string): Promise<boolean> {
  for (;;) {
    try {
      await installFromMarket(item);
      return true;
    } catch {
      const retry = await dialogs.confirm('更新没有完成', {
        message: `「${name}」的新版本没有装上，可能是网络不稳定或盒子正忙。可以重试，也可以先继续用当前版本。`,
        confirmLabel: '重试',
        cancelLabel: '暂不更新',
      });
      if (!retry) return false;
    }
  }
}

/**
 * Looks for a newer market version of the shown app and offers it. `manual` is the tool button:
 * it also tells when nothing can be found. Resolves true when the app was updated.
 */
export async function checkForUpdate(app: AppRecord, manual: boolean): Promise<boolean> {
  if (running) return false;
  running = true;
  const id = appIdOf(app);
  const name = appName(app);
  try {
    let item: MarketAppItem;
    try {
      item = await marketItem(id);
    } catch (error) {
      if (manual) await dialogs.alert('暂时查不到新版本', '请检查网络后再试一次。');
      else console.warn('app update check failed', id, error instanceof Error ? error.message : String(error));
      return false;
    }
    const latest = newerVersion(app.latest_version, item);
    if (!latest || (!manual && offered.has(`${id}@${latest}`))) {
      if (manual) await dialogs.alert('已是最新版本', `「${name}」已经是最新版本，无需更新。`);
      return false;
    }
    offered.add(`${id}@${latest}`);
    const yes = await dialogs.confirm('发现新版本', {
      message: offerMessage(name, latest, app.latest_version),
      confirmLabel: '立即更新',
      cancelLabel: '暂不更新',
    });
    if (!yes || !(await installWithRetry(item, name))) return false;
    reportMarketInstall(item.identifier || id);
    refreshAppLists();
    void dialogs.alert('更新完成', `「${name}」已更新到 v${latest}。`);
    return true;
  } finally {
    running = false;
  }
}
