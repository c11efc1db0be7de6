// The dialog's actions wired to this page: the running plug-ins, the device's list, the shell's
// approval question and notices.
import { dialogs, notices } from '../../shell/state';
import { fetchPluginText, installPlugin, setPluginEnabled, uninstallPlugin, type Approval, type InstallDeps } from './install';
import type { PluginRecord } from './pluginRecords';
import { readPluginList, writePluginList } from './pluginStore';
import { activePlugins } from './startup';

/** The approval names the address and shows the digest of the exact text that will run. */
export const approvalMessage = ({ url, digest, unencrypted }: Approval): string =>
  [url, unencrypted ? '未加密' : '', `SHA-256\n${digest}`].filter(Boolean).join('\n\n');

const pageDeps: InstallDeps = {
  fetchText: (url) => fetchPluginText(url),
  approve: (approval) => dialogs.confirm('安装插件', { message: approvalMessage(approval), confirmLabel: '安装', cancelLabel: '取消' }),
  activate: (text, id) => activePlugins.activate(text, id),
  deactivate: (id) => activePlugins.deactivate(id),
  readList: readPluginList,
  writeList: writePluginList,
  now: Date.now,
};

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export type InstallKind = 'url' | 'official' | 'update';

const INSTALLED: Record<InstallKind, (name: string) => string> = {
  url: (name) => `已安装插件 ${name}`,
  official: (name) => `已安装 ${name}`,
  update: () => '已更新',
};

/** Installs and tells the user; true when something was installed. */
export async function installAndTell(url: string, kind: InstallKind, official: boolean): Promise<boolean> {
  try {
    const record = await installPlugin({ url, official, fresh: kind === 'update' }, pageDeps);
    if (record) notices.success(INSTALLED[kind](record.name));
    return !!record;
  } catch (error) {
    notices.error(`安装失败：${messageOf(error)}`);
    return false;
  }
}

export async function switchAndTell(record: PluginRecord, enabled: boolean): Promise<void> {
  try {
    if (await setPluginEnabled(record, enabled, pageDeps)) notices.success(enabled ? '已启用' : '已禁用');
  } catch (error) {
    notices.error(messageOf(error));
  }
}

export async function uninstallAfterAsking(id: string): Promise<void> {
  if (!(await dialogs.confirm('卸载该插件？', { confirmLabel: '卸载', cancelLabel: '取消', danger: true }))) return;
  try {
    await uninstallPlugin(id, pageDeps);
  } catch (error) {
    notices.error(messageOf(error));
  }
}

export const readInstalled = readPluginList;
