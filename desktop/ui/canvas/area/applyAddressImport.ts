import { takeAddressImport } from '../../shell/startup/addressImport';
import { dialogs, notices } from '../../shell/state';
import { applyAddressImport, redirectsExistingKey } from '../ai/addressImport';
import { readAiConfig, useAiConfigStore } from '../ai/configStore';
import { insecureChannelWarnings } from '../ai/insecureBase';

function hostOf(baseUrl: string | undefined): string {
  if (!baseUrl) return '';
  try {
    return new URL(baseUrl).host;
  } catch {
    return baseUrl;
  }
}

/** Applies a base URL and key taken from the page address at start-up, once. */
export async function applyPendingAddressImport(): Promise<void> {
  const found = takeAddressImport();
  if (!found) return;
  const config = readAiConfig();
  const host = hostOf(found.baseUrl);
  if (redirectsExistingKey(config, found)) {
    const agreed = await dialogs.confirm('使用已保存的 API Key 连接新地址？', {
      message: `地址中的配置会让现有渠道的 API Key 发送到 ${host}。`,
      confirmLabel: '导入',
      cancelLabel: '取消',
    });
    if (!agreed) return;
  }
  const store = useAiConfigStore.getState();
  const next = applyAddressImport(config, found);
  store.replaceConfig(next);
  store.openConfigDialog(false, 'preferences');
  notices.success('已导入本地直连配置', host || undefined);
  for (const warning of insecureChannelWarnings(next.channels.slice(0, 1))) notices.info(warning);
}
