import { api, markStale, recordUsage } from '../../shell/api';
import { marketInstallSpec, type MarketAppItem } from './marketInstallSpec';

/** Installs (or updates) a market app on the device. Callers report the install and refresh. */
export async function installFromMarket(item: MarketAppItem): Promise<unknown> {
  const result = await api.installMarketApp(marketInstallSpec(item));
  recordUsage('app.install', { app_id: item.identifier, source: 'market' });
  return result;
}

/** After an install, update or uninstall: the lists that show apps and their skills. */
export function refreshAppLists(): void {
  void markStale('installed-apps');
  void markStale('server-skills');
}

/** Counts an install on the Home market; its failure changes nothing for the user. */
export function reportMarketInstall(identifier: string): void {
  void Promise.resolve()
    .then(() => api.market.install('app', identifier))
    .catch(() => undefined);
}
