// How the home composer labels its attachments (a tag per file, the first two shown) and what a click previews.
import type { PreviewFile } from '../shared/preview';
export const LIBRARY_TAG = '资源库';
export const NO_EXTENSION_TAG = '文件';
export const VISIBLE_CHIPS = 2;
export const moreLabel = (n: number) => `+${n}`;
export const moreTitle = (n: number) => `显示另外 ${n} 个附件`;

/** The upper-case extension of a local file, "文件" without one, "资源库" for a library file. */
export function chipTag(attachment: { name?: string; source?: string }): string {
  if (attachment.source && attachment.source !== 'local') return LIBRARY_TAG;
  const name = attachment.name ?? '';
  const dot = name.lastIndexOf('.');
  return dot > 0 && dot < name.length - 1 ? name.slice(dot + 1).toUpperCase() : NO_EXTENSION_TAG;
}

export const NO_PREVIEW_TEXT = '该附件只有安全元信息，暂无可预览正文。';

export interface ChipAttachment {
  name?: string;
  mime?: string;
  size?: number;
  data_url?: string;
  file_id?: string;
  request_url?: string;
  preview_text?: string;
}

/**
 * What the preview dialog shows for a chip: the image itself, the device's file, the request address,
 * else the extracted text (or, without any, a note that only metadata exists) as a text file.
 */
export function chipPreview(attachment: ChipAttachment): PreviewFile {
  const name = attachment.name || NO_EXTENSION_TAG;
  if (attachment.data_url) return { name, mime: attachment.mime, url: attachment.data_url };
  if (attachment.file_id) return { name, mime: attachment.mime, size: attachment.size, fileId: attachment.file_id };
  if (attachment.request_url) return { name, mime: attachment.mime, size: attachment.size, requestUrl: attachment.request_url };
  const text = attachment.preview_text || NO_PREVIEW_TEXT;
  return { name, mime: 'text/plain', file: new File([text], name, { type: 'text/plain' }) };
}
