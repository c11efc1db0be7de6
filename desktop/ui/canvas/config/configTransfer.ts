import { notices } from '../../shell/state';
import { saveFileAs } from '../../shared/files/saveFile';
import { useAiConfigStore } from '../ai/configStore';
import { insecureChannelWarnings } from '../ai/insecureBase';
import { loadConfig } from '../ai/loadRecord';
import { forgetScriptApprovals } from '../generation/scripts/approval';
import type { AiConfig, WebdavConfig } from '../ai/types';
import { CONFIG_FILE_NAME, CONFIG_FILE_TYPE, buildConfigFile, parseConfigFile } from './configFile';

export async function exportConfiguration(): Promise<void> {
  const { config, webdav } = useAiConfigStore.getState();
  await saveFileAs(new Blob([buildConfigFile(config, webdav)], { type: CONFIG_FILE_TYPE }), CONFIG_FILE_NAME);
}

const importedScripts = (channels: AiConfig['channels']): string[] =>
  channels.flatMap((channel) => channel.models.map((model) => model.script ?? '')).filter(Boolean);

/** Stores the file's records as written, then reloads them so the screen shows the normalised form. */
export async function importConfiguration(file: Blob): Promise<void> {
  try {
    const { config, webdav } = parseConfigFile(await file.text());
    forgetScriptApprovals(importedScripts(loadConfig(config).channels));
    useAiConfigStore.setState({ config: config as unknown as AiConfig, webdav: webdav as unknown as WebdavConfig });
    await useAiConfigStore.persist.rehydrate();
    notices.success('配置与用户偏好已导入');
    for (const warning of insecureChannelWarnings(loadConfig(config).channels)) notices.info(warning);
  } catch (error) {
    notices.error((error instanceof Error && error.message) || '配置文件读取失败');
  }
}
