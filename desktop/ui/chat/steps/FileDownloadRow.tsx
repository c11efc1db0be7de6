import { useState } from 'react';
import { api, ApiError } from '../../shell/api';
import { isDesktop, saveToDownloads } from '../../shell/host';
import { dialogs } from '../../shell/state';
import { decodeBase64, readFileOffer, sizeLabel, type FileOffer } from './fileRow';
import { browserDownload } from '../../shared/files/saveFile';

const TEXT = {
  download: '下载',
  downloading: '下载中…',
  failed: '下载失败',
  incomplete: '文件信息不完整',
  empty: '文件内容为空',
  saved: '已保存',
  savedTo: (path: string) => `已保存到下载目录:\n${path}`,
};


async function download(offer: FileOffer): Promise<void> {
  let data: string;
  try {
    data = (await api.readWorkspaceFile(offer.workspaceId, offer.path)) ?? '';
  } catch (error) {
    const message = error instanceof ApiError && error.status ? String(error.status) : error instanceof Error ? error.message : String(error);
    throw new Error(message);
  }
  if (!data) throw new Error(TEXT.empty);
  const bytes = decodeBase64(data);
  if (isDesktop()) {
    const path = await saveToDownloads(offer.name, bytes);
    await dialogs.alert(TEXT.saved, TEXT.savedTo(path));
  } else browserDownload(offer.name, bytes);
}

export function FileDownloadRow({ result }: { result: unknown }) {
  const offer = readFileOffer(result);
  const [busy, setBusy] = useState(false);
  const start = async () => {
    if (!offer.workspaceId || !offer.path) {
      await dialogs.alert(TEXT.failed, TEXT.incomplete);
      return;
    }
    setBusy(true);
    try {
      await download(offer);
    } catch (error) {
      await dialogs.alert(TEXT.failed, error instanceof Error ? error.message : String(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="flex items-center gap-2 rounded border border-zinc-200 px-2 py-1 text-sm dark:border-zinc-700" data-file-row="">
      <span aria-hidden>📄</span>
      <span className="min-w-0 flex-1 truncate">{offer.name}</span>
      {sizeLabel(offer.size) && <span className="text-xs text-zinc-500">{sizeLabel(offer.size)}</span>}
      <button type="button" disabled={busy} className="text-xs underline" onClick={() => void start()}>
        {busy ? TEXT.downloading : TEXT.download}
      </button>
    </div>
  );
}
