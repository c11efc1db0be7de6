// Export of my assets as one archive (device media packed within the archive limits) and import
// into this device: packed media are uploaded and re-keyed, unpacked ones kept only if present here.
import { api, fetchDeviceBlob, fileRawUrl } from '../../shell/api';
import { saveFileAs } from '../../shared/files/saveFile';
import { CANVAS_ZIP_LIMITS } from '../../shared/zip';
import { deviceBackend } from '../storage/backend';
import { dedupUpload } from '../storage/dedupUpload';
import { buildAssetArchive, readAssetArchive, type ImportedAsset, type PackedFile } from './archive';
import { ASSET_ARCHIVE_NAME } from './archivePaths';
import type { AssetStoreState } from './assetStore';
import type { Asset } from './types';

const fileIdOf = (asset: { data: { storageKey?: string } }): string | null =>
  asset.data.storageKey?.startsWith('file:') ? asset.data.storageKey.slice('file:'.length) : null;

/** Media to pack: each within the per-entry limit, all within the total; larger ones stay listed only. */
export function withinLimits<T extends { size: number }>(files: readonly T[], entry = CANVAS_ZIP_LIMITS.maxEntryBytes!, total = CANVAS_ZIP_LIMITS.maxUnpackedBytes!): T[] {
  let used = 0;
  return files.filter((f) => {
    if (f.size > entry || used + f.size > total) return false;
    used += f.size;
    return true;
  });
}

export async function exportAssets(assets: readonly Asset[]): Promise<boolean> {
  const media = [...new Map(assets.filter((a) => a.kind !== 'text' && fileIdOf(a)).map((a) => [a.data.storageKey!, a])).values()];
  // the bytes stay in the browser's blob storage until the writer streams them into the archive
  const blobs = [];
  for (const asset of media) {
    const blob = await fetchDeviceBlob(fileRawUrl(fileIdOf(asset)!));
    blobs.push({ asset, blob, size: blob.size });
  }
  const packed: PackedFile[] = withinLimits(blobs).map(({ asset, blob }) => ({
    storageKey: asset.data.storageKey!,
    mimeType: blob.type || asset.data.mimeType || '',
    blob,
    isImage: asset.kind === 'image',
  }));
  return saveFileAs(await buildAssetArchive(assets, packed), ASSET_ARCHIVE_NAME);
}

/** Adds the archive's assets; gives how many were added. Throws the import failure text on a bad archive. */
export async function importAssets(file: Blob, store: Pick<AssetStoreState, 'addAsset'>): Promise<number> {
  const { assets, files } = await readAssetArchive(file);
  const reply: unknown = await api.listFiles().catch(() => []);
  const here = new Set((Array.isArray(reply) ? (reply as { id?: unknown }[]) : []).map((f) => String(f?.id)));
  let added = 0;
  for (const asset of assets) {
    const next = await rekeyed(asset, files, here);
    if (!next) continue;
    try {
      await store.addAsset(next);
      added++;
    } catch {
      // one asset that cannot be added is skipped
    }
  }
  return added;
}

async function rekeyed(asset: ImportedAsset, files: Map<string, Blob>, here: Set<string>): Promise<ImportedAsset | null> {
  if (asset.kind === 'text') return asset;
  const key = asset.data?.storageKey ?? '';
  const packed = files.get(key);
  if (packed) {
    const id = await dedupUpload(deviceBackend, packed, `asset.${packed.type.split('/')[1] || 'bin'}`);
    return { ...asset, data: { ...asset.data, storageKey: `file:${id}`, dataUrl: undefined, url: undefined } };
  }
  const id = fileIdOf(asset);
  return id && here.has(id) ? asset : null;
}
