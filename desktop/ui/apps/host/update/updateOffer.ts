import type { MarketAppItem } from '../../install/marketInstallSpec';

/** The newer market version worth offering, or null. */
export function newerVersion(installedVersion: unknown, item: MarketAppItem | null): string | null {
  const latest = typeof item?.latest_version === 'string' ? item.latest_version : '';
  if (!latest) return null;
  return latest !== (typeof installedVersion === 'string' ? installedVersion : '') ? latest : null;
}

export function offerMessage(name: string, latest: string, installed: unknown): string {
  const current = typeof installed === 'string' && installed ? `，当前是 v${installed}` : '';
  return `「${name}」有新版本 v${latest}${current}。更新时应用会短暂重新打开，现在更新吗？`;
}
