// Which device files are assets, and the asset record of each.
import type { Asset, AssetKind, DeviceFile } from './types';

const TEXT_NAME = /\.(md|markdown|txt)$/i;

export function assetKindOf(file: Pick<DeviceFile, 'mime' | 'name'>): AssetKind | null {
  const mime = (file.mime ?? '').toLowerCase();
  if (mime.startsWith('image/')) return 'image';
  if (mime.startsWith('video/')) return 'video';
  if (mime.startsWith('text/') || TEXT_NAME.test(file.name ?? '')) return 'text';
  return null;
}

const tagsOf = (value: unknown): string[] => (Array.isArray(value) ? value.filter((t): t is string => typeof t === 'string') : []);

export interface AssetUrls {
  raw(id: string): string;
  poster(id: string): string;
}

/** The asset of a device file; text content is read separately. */
export function assetOf(file: DeviceFile, kind: AssetKind, urls: AssetUrls, content = ''): Asset {
  const base = {
    id: file.id,
    kind,
    title: file.title || file.name || '',
    coverUrl: kind === 'video' ? urls.poster(file.id) : '',
    tags: tagsOf(file.tags),
    source: file.source ?? '',
    createdAt: file.created_at ?? '',
    updatedAt: file.updated_at ?? '',
  };
  const media = { storageKey: `file:${file.id}`, width: 0, height: 0, bytes: file.size ?? 0 };
  if (kind === 'text') return { ...base, data: { content } };
  if (kind === 'image') return { ...base, data: { dataUrl: urls.raw(file.id), ...media, mimeType: file.mime || 'image/png' } };
  return { ...base, data: { url: urls.raw(file.id), ...media, mimeType: file.mime || 'video/mp4' } };
}

/** A text asset's file name: the trimmed title (else "文本") cut to 40 characters, then ".md". */
export const textAssetFileName = (title: string): string => `${Array.from(title.trim() || '文本').slice(0, 40).join('')}.md`;

/** Tags typed in the editor: split on "," and "，", trimmed, empty ones dropped. */
export const splitTags = (text: string): string[] =>
  text
    .split(/[,，]/)
    .map((t) => t.trim())
    .filter(Boolean);
