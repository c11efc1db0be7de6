// The studio composer's gallery rules: whether media can still be added, and what the small image
// dialog says about a picture.
import { fileKind } from '../chat';
import { formatSize } from '../knowledge/resources/fileRules';
import { isHomeImage } from './homeSend';

export const ADD_LABEL = '添加图片或文件';
export const removeLabel = (name: string) => `移除 ${name}`;
export const CLOSE_PREVIEW = '关闭预览';
export const MAX_IMAGES = 9;
export const MAX_VIDEOS = 1;

export interface GalleryAttachment {
  id?: string;
  name?: string;
  mime?: string;
  size?: number;
  data_url?: string;
}

const kindOf = (a: GalleryAttachment) => (isHomeImage({ name: a.name ?? '', mime: a.mime ?? '' }) ? 'image' : fileKind({ name: a.name ?? '', mime: a.mime ?? '' }));

/** The add card shows while another image or the video still fits. */
export function canAddMedia(attachments: readonly GalleryAttachment[]): boolean {
  const kinds = attachments.map(kindOf);
  return kinds.filter((k) => k === 'image').length < MAX_IMAGES || kinds.filter((k) => k === 'video').length < MAX_VIDEOS;
}

/** The dialog's second line: the size when known, else the type. */
export const sizeOrType = (a: GalleryAttachment) => (a.size && a.size > 0 ? formatSize(a.size) : a.mime || '');
