// The bytes of a file to preview: the local file, a data address decoded by hand, or a fetch
// (device credentials only under the device base, by the shell's byte fetch).
import { fetchBytes } from '../../shell/api';
import { connection } from '../../shell/session';
import { dataUrlBlob } from '../dataUrl';
import { previewAddress, replyErrorText, resolveAddress, type PreviewFile } from './address';
import { PREVIEW_TEXTS } from './texts';

export class PreviewError extends Error {}

export interface PreviewBytes {
  blob: Blob;
  /** the type the source gave, '' when none */
  type: string;
}

export async function loadPreviewBytes(file: PreviewFile, signal?: AbortSignal): Promise<PreviewBytes> {
  if (file.file) return { blob: file.file, type: file.file.type };
  const address = previewAddress(file);
  if (!address) throw new PreviewError(PREVIEW_TEXTS.failed);
  const url = resolveAddress(address, connection.getBase(), location.origin);
  if (/^data:/i.test(url)) {
    const blob = dataUrlBlob(url);
    return { blob, type: blob.type };
  }
  // the page's policy lets no fetch read a blob address; the caller hands over the local file instead
  if (/^blob:/i.test(url)) throw new PreviewError(PREVIEW_TEXTS.failed);
  const reply = await fetchBytes(url, { signal });
  if (!reply.ok) throw new PreviewError(replyErrorText(reply.status, '', await reply.blob.text()));
  return { blob: reply.blob, type: reply.type.split(';')[0]!.trim() };
}
