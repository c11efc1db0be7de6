// What the preview dialog and the thumbnail get for a composer attachment: the picked image's own
// data, else the uploaded file, else its request address, else the text read from a local
// document, else a note that only its safe metadata is known.
import type { AttachmentRef } from '../engine';
import { sizeText } from '../../shared/preview';
import type { ThumbnailFile } from '../../shared/thumbnails';

export function attachmentPreview(attachment: AttachmentRef): ThumbnailFile {
  const base = { name: attachment.name || '文件', mime: attachment.mime, size: attachment.size };
  if (attachment.data_url) return { ...base, dataUrl: attachment.data_url, url: attachment.data_url };
  if (attachment.file_id) return { ...base, fileId: attachment.file_id };
  if (attachment.request_url) return { ...base, requestUrl: attachment.request_url };
  const text = attachment.preview_text || `该附件只有安全元信息，暂无可预览正文。（${sizeText(attachment.size) || attachment.mime || '未知类型'}）`;
  return { ...base, mime: 'text/plain', file: new File([text], base.name, { type: 'text/plain' }) };
}
