// Search, kind filter and paging of the assets page.
import type { Asset, AssetKind } from './types';

export const PAGE_SIZES = [10, 20, 50, 100] as const;

const haystack = (asset: Asset): string =>
  [asset.title, asset.source, asset.note ?? '', asset.tags.join(' '), asset.kind === 'text' ? asset.data.content ?? '' : asset.data.mimeType ?? '']
    .join(' ')
    .toLowerCase();

export function filterAssets(assets: readonly Asset[], query: string, kind: AssetKind | 'all'): Asset[] {
  const needle = query.trim().toLowerCase();
  return assets.filter((a) => (kind === 'all' || a.kind === kind) && (!needle || haystack(a).includes(needle)));
}

export const pageCount = (total: number, pageSize: number): number => Math.max(1, Math.ceil(total / pageSize));

/** The page to show: lowered when filtering leaves fewer pages. */
export const clampPage = (page: number, total: number, pageSize: number): number => Math.min(Math.max(1, page), pageCount(total, pageSize));

export const pageOf = <T>(items: readonly T[], page: number, pageSize: number): T[] => items.slice((page - 1) * pageSize, page * pageSize);

const KIND_LABELS: Record<AssetKind, string> = { image: '图片', video: '视频', text: '文本' };
export const kindLabel = (kind: AssetKind): string => KIND_LABELS[kind];

const sizeText = (bytes: number): string =>
  bytes >= 1024 * 1024 ? `${(bytes / 1024 / 1024).toFixed(1)} MB` : bytes >= 1024 ? `${(bytes / 1024).toFixed(1)} KB` : `${bytes} B`;

/** A card's summary: the text, or width x height · size · MIME type. */
export const assetSummary = (asset: Asset): string =>
  asset.kind === 'text' ? asset.data.content ?? '' : `${asset.data.width ?? 0} x ${asset.data.height ?? 0} · ${sizeText(asset.data.bytes ?? 0)} · ${asset.data.mimeType ?? ''}`;

/** A download's name: the title (else "asset"), "." and the MIME subtype (else "png"). */
export function downloadName(asset: Asset): string {
  const subtype = (asset.data.mimeType ?? '').split('/')[1]?.split(/[;+]/)[0];
  return `${asset.title || 'asset'}.${subtype || 'png'}`;
}
