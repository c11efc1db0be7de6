// Handing generated files to the developer: the Downloads folder on the desktop, a download elsewhere.
import { isDesktop, saveToDownloads } from '../../shell/host';
import { dialogs, notices } from '../../shell/state';
import { browserDownload } from '../../shared/files/saveFile';
import { errorText } from '../errorText';
import { appJson, type AppManifestInput, type Runtime } from './appManifest';
import { scaffoldName, scaffoldZip } from './scaffold';

async function hand(name: string, bytes: Uint8Array, mime: string): Promise<void> {
  if (!isDesktop()) return browserDownload(name, new Blob([bytes as BlobPart], { type: mime }));
  const path = await saveToDownloads(name, bytes);
  notices.success('开发包已保存', `已保存到:${path}`);
}

export async function saveScaffold(slug: string, runtime: Runtime, version?: string): Promise<void> {
  try {
    await hand(scaffoldName(slug, runtime), scaffoldZip(slug, runtime, version), 'application/zip');
  } catch (error) {
    await dialogs.alert('生成失败', errorText(error));
  }
}

export async function saveAppJson(input: AppManifestInput): Promise<void> {
  try {
    await hand('app.json', new TextEncoder().encode(appJson(input)), 'application/json');
  } catch (error) {
    await dialogs.alert('生成失败', errorText(error));
  }
}
