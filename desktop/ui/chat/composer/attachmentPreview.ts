// What the preview dialog and the thumbnail get for a composer attachment: the picked image's own
// data, else the uploaded file, else its request address, else the text read from a local
// document; nothing when none of them exists.
import type { AttachmentRef } from '../engine';
import type { ThumbnailFile } from '../../shared/thumbnails';

export function attachmentPreview(attachment: AttachmentRef): ThumbnailFile | null {
  const base = { name: attachment.name || '文件', mime: attachment.mime, size: attachment.size };
  if (attachment.data_url) return { ...base, dataUrl: attachment.data_url, url: attachment.data_url };
  if (attachment.file_id) return { ...base, fileId: attachment.file_id };
  if (attachment.request_url) return { ...base, requestUrl: attachment.request_url };
  if (attachment.preview_text) return { ...base, mime: 'text/plain', file: new File([attachment.preview_text], base.name, { type: 'text/plain' }) };
  return null;
}
