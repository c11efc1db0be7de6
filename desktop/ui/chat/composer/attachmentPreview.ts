// What the preview dialog and the thumbnail get for a composer attachment: the picked image's own
// data, else the uploaded file, else its request address, else the text read from a local
// document, else a note that only its safe metadata is known. A local document's thumbnail is
// drawn from the picked file itself.
import type { AttachmentRef } from '../engine';
import { sizeText } from '../../shared/preview';
import type { ThumbnailFile } from '../../shared/thumbnails';
import { localDocument } from './localDocuments';

export function attachmentPreview(attachment: AttachmentRef): ThumbnailFile {
  const base = { name: attachment.name || '文件', mime: attachment.mime, size: attachment.size };
  if (attachment.data_url) return { ...base, dataUrl: attachment.data_url, url: attachment.data_url };
  if (attachment.file_id) return { ...base, fileId: attachment.file_id };
  if (attachment.request_url) return { ...base, requestUrl: attachment.request_url };
  const text = attachment.preview_text || `该附件只有安全元信息，暂无可预览正文。（${sizeText(attachment.size) || attachment.mime || '未知类型'}）`;
  return { ...base, mime: 'text/plain', file: new File([text], base.name, { type: 'text/plain' }) };
}

const thumbnails = new WeakMap<AttachmentRef, ThumbnailFile>();

/**
 * What the chip's thumbnail draws: a local document from its own bytes (the path, zip guard and
 * cleaning a device document gets), else what the preview shows. One per attachment, so a
 * re-render of the composer starts no new drawing or fetch.
 */
export function attachmentThumbnail(attachment: AttachmentRef): ThumbnailFile {
  let thumbnail = thumbnails.get(attachment);
  if (!thumbnail) {
    const own = localDocument(attachment);
    thumbnail = own ? { name: attachment.name || own.name, mime: attachment.mime, size: attachment.size, file: own } : attachmentPreview(attachment);
    thumbnails.set(attachment, thumbnail);
  }
  return thumbnail;
}
