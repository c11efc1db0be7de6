// "下载原文件": the host's save dialog on the desktop, a browser download elsewhere.
import { dialogs } from '../../../shell/state';
import { saveOrDownload } from '../../files/saveFile';
import { PREVIEW_TEXTS } from '../texts';

export function DownloadOriginal({ name, blob, className }: { name: string; blob: Blob; className?: string }) {
  const download = async () => {
    try {
      await saveOrDownload({ filename: name, bytes: new Uint8Array(await blob.arrayBuffer()), mime: blob.type });
    } catch {
      void dialogs.alert(PREVIEW_TEXTS.downloadFailed, PREVIEW_TEXTS.downloadFailedDetail);
    }
  };
  return (
    <button type="button" className={className} onClick={() => void download()}>
      下载原文件
    </button>
  );
}
