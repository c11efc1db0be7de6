// `assets_list` and `assets_add`: the user's assets as the agent reads and adds them.
import type { NewAsset } from '../../assets/assetStore';
import type { Asset, AssetKind } from '../../assets/types';
import type { StoredMedia } from '../../storage/media';
import { pageOf } from './paging';
import { trimmedText } from './schema';

export interface AssetToolDeps {
  loadAssets(): Promise<{ hydrated: boolean; assets: readonly Asset[] }>;
  addAsset(asset: NewAsset): Promise<string>;
  /** Reads a picture from a URL or data URL and stores it on the device. */
  storeImage(url: string): Promise<StoredMedia>;
}

const KINDS = new Set<AssetKind>(['text', 'image', 'video']);

const matches = (asset: Asset, keyword: string): boolean =>
  [asset.title, asset.note ?? '', asset.source, ...asset.tags].some((field) => field.toLowerCase().includes(keyword));

export async function listAssets(args: Record<string, unknown>, deps: AssetToolDeps) {
  const { hydrated, assets } = await deps.loadAssets();
  if (!hydrated) throw new Error('资产还在加载中，请稍后重试');
  const kind = KINDS.has(args.kind as AssetKind) ? (args.kind as AssetKind) : null;
  const keyword = trimmedText(args.keyword).toLowerCase();
  const found = assets.filter((asset) => (!kind || asset.kind === kind) && (!keyword || matches(asset, keyword)));
  const paged = pageOf(found, args.page, args.pageSize);
  return {
    ...paged,
    items: paged.items.map((asset) => ({
      id: asset.id,
      kind: asset.kind,
      title: asset.title,
      tags: asset.tags,
      source: asset.source,
      note: asset.note,
      createdAt: asset.createdAt,
      updatedAt: asset.updatedAt,
      ...(asset.coverUrl ? { coverUrl: asset.coverUrl } : {}),
      ...(asset.kind === 'text' ? { content: asset.data.content ?? '' } : {}),
    })),
  };
}

export const UNREADABLE_IMAGE = '无法读取该图片地址，请改用 dataURL 或可跨域访问的图片链接';

export async function addAsset(args: Record<string, unknown>, deps: AssetToolDeps) {
  const title = trimmedText(args.title);
  if (!title) throw new Error('请提供资产标题 title');
  const common = {
    title,
    tags: Array.isArray(args.tags) ? args.tags.filter((tag): tag is string => typeof tag === 'string') : [],
    source: trimmedText(args.source) || 'Agent',
    ...(trimmedText(args.note) ? { note: trimmedText(args.note) } : {}),
  };
  if (args.kind === 'text') {
    const content = trimmedText(args.content);
    if (!content) throw new Error('kind=text 时需要提供 content 文本内容');
    return { ok: true, id: await deps.addAsset({ ...common, kind: 'text', coverUrl: '', data: { content } }), kind: 'text' };
  }
  if (args.kind === 'image') {
    const imageUrl = trimmedText(args.imageUrl);
    if (!imageUrl) throw new Error('kind=image 时需要提供 imageUrl（图片地址或 dataURL）');
    let stored: StoredMedia;
    try {
      stored = await deps.storeImage(imageUrl);
    } catch {
      throw new Error(UNREADABLE_IMAGE);
    }
    const { url, storageKey, width, height, bytes, mimeType } = stored;
    const data = { dataUrl: url, storageKey, width, height, bytes, mimeType };
    return { ok: true, id: await deps.addAsset({ ...common, kind: 'image', coverUrl: url, data }), kind: 'image' };
  }
  throw new Error('assets_add 仅支持 kind=text 或 kind=image');
}
