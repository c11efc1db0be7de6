// What one of my assets becomes on the image workbench.
import type { Asset } from '../assets/types';
import type { ReferencePicture } from './imageRecords';

export const WRONG_KIND_TEXT = '生图工作台只能使用文本或图片资产';
export const EMPTY_PICTURE_TEXT = '这张图片资产没有内容';

export type PickedAsset = { prompt: string } | { reference: Omit<ReferencePicture, 'id'> } | { refused: string };

/** A text asset replaces the prompt, a picture becomes a reference; anything else is refused. */
export function pickedAsset(asset: Asset, displayUrl: (storageKey: string) => string): PickedAsset {
  if (asset.kind === 'text') return { prompt: asset.data.content ?? '' };
  const { dataUrl, storageKey, mimeType } = asset.data;
  if (asset.kind !== 'image') return { refused: WRONG_KIND_TEXT };
  if (!dataUrl && !storageKey) return { refused: EMPTY_PICTURE_TEXT };
  return { reference: { name: asset.title || '图片', type: mimeType || 'image/png', dataUrl: dataUrl || displayUrl(storageKey ?? ''), storageKey } };
}
