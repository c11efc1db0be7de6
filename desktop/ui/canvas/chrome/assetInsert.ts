// The asset picker: which assets it offers, and the node an asset becomes on the canvas.
import type { Asset, AssetKind } from '../assets/types';
import { fitInside } from '../editor/board/drop';
import type { NewNode } from '../imageTools/place';

export const PICKER_PAGE_SIZE = 8;

/** Title and tags only, ignoring case. */
export function pickerAssets(assets: readonly Asset[], query: string, kind: AssetKind | 'all'): Asset[] {
  const needle = query.trim().toLowerCase();
  return assets.filter((a) => (kind === 'all' || a.kind === kind) && (!needle || [a.title, ...a.tags].join(' ').toLowerCase().includes(needle)));
}

const known = (w: unknown, h: unknown) => (typeof w === 'number' && typeof h === 'number' && w > 0 && h > 0 ? { width: w, height: h } : null);

/** A node centred on `centre`: text by title or its first 32 characters, media fitted in 640 (images) or 420 (videos). */
export function assetNode(asset: Asset, centre: { x: number; y: number }): NewNode {
  const data = asset.data;
  let node: Omit<NewNode, 'position'>;
  if (asset.kind === 'text') {
    const content = data.content ?? '';
    const title = asset.title || Array.from(content).slice(0, 32).join('') || 'Assistant Text';
    node = { type: 'text', title, width: 340, height: 240, metadata: { content, prompt: content, status: 'success' } };
  } else {
    const video = asset.kind === 'video';
    const size = fitInside(known(data.width, data.height) ?? (video ? { width: 1280, height: 720 } : { width: 1024, height: 1024 }), video ? 420 : 640);
    const content = (video ? data.url : data.dataUrl) ?? data.url ?? data.dataUrl ?? '';
    node = {
      type: asset.kind,
      title: asset.title || (video ? '' : 'Generated Image'),
      ...size,
      metadata: { content, storageKey: data.storageKey, mimeType: data.mimeType, status: 'success' },
    };
  }
  return { ...node, position: { x: Math.round(centre.x - node.width / 2), y: Math.round(centre.y - node.height / 2) } };
}
