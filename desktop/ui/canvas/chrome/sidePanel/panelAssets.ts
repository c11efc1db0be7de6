// "资产": my assets grouped by kind, with a tag filter and a search over titles and tags.
import type { Asset, AssetKind } from '../../assets/types';

export const ASSET_GROUPS: { kind: AssetKind; label: string }[] = [
  { kind: 'image', label: '图片' },
  { kind: 'video', label: '视频' },
  { kind: 'text', label: '文本' },
];

export const TAG_LIMIT = 20;

/** The first tags in the order they first appear. */
export function panelTags(assets: readonly Asset[]): string[] {
  const seen = new Set<string>();
  for (const asset of assets) for (const tag of asset.tags) if (tag) seen.add(tag);
  return [...seen].slice(0, TAG_LIMIT);
}

export function panelAssets(assets: readonly Asset[], tag: string | null, query: string): Asset[] {
  const needle = query.trim().toLowerCase();
  return assets.filter(
    (asset) =>
      (!tag || asset.tags.includes(tag)) &&
      (!needle || asset.title.toLowerCase().includes(needle) || asset.tags.some((t) => t.toLowerCase().includes(needle))),
  );
}

export const groupOf = (assets: readonly Asset[], kind: AssetKind): Asset[] => assets.filter((asset) => asset.kind === kind);

/** Image and video files become assets; anything else is refused as a whole. */
export const uploadableKind = (file: { type: string }): 'image' | 'video' | null =>
  file.type.startsWith('image/') ? 'image' : file.type.startsWith('video/') ? 'video' : null;
