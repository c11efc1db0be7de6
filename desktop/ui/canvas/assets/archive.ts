// The asset archive: "assets.json" first, then one stored entry per packed media file.
import { zipSync } from 'fflate';
import { CANVAS_ZIP_LIMITS, readZipEntries, readZipTexts } from '../../shared/zip';
import { ASSET_INDEX, assetFilePath } from './archivePaths';
import type { Asset } from './types';

export const IMPORT_FAILED = '导入失败，请选择有效的资产压缩包';

export interface PackedFile {
  storageKey: string;
  mimeType: string;
  bytes: Uint8Array;
  isImage: boolean;
}

interface IndexFile {
  storageKey: string;
  path: string;
  mimeType: string;
  bytes: number;
}

export function buildAssetArchive(assets: readonly Asset[], packed: readonly PackedFile[], now = new Date()): Uint8Array {
  const files: IndexFile[] = packed.map((f) => ({ storageKey: f.storageKey, path: assetFilePath(f.storageKey, f.mimeType, f.isImage), mimeType: f.mimeType, bytes: f.bytes.length }));
  const index = { app: 'infinite-canvas', version: 1, exportedAt: now.toISOString(), assets, files };
  const entries: Record<string, [Uint8Array, { level: 0 }]> = { [ASSET_INDEX]: [new TextEncoder().encode(JSON.stringify(index, null, 2)), { level: 0 }] };
  packed.forEach((f, i) => (entries[files[i].path] = [f.bytes, { level: 0 }]));
  return zipSync(entries);
}

/** An asset as imported: without its id and times, which the device gives anew. */
export type ImportedAsset = Omit<Asset, 'id' | 'createdAt' | 'updatedAt'>;

const isObject = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value);

/** The listed assets and the packed media found in the archive (typed blobs by storage key). */
export function readAssetArchive(bytes: Uint8Array): { assets: ImportedAsset[]; files: Map<string, Blob> } {
  const texts = readZipTexts(bytes, (name) => name === ASSET_INDEX, { limits: CANVAS_ZIP_LIMITS });
  const text = texts.ok ? texts.value.get(ASSET_INDEX) : undefined;
  if (text === undefined) throw new Error(IMPORT_FAILED);
  let index: unknown;
  try {
    index = JSON.parse(text);
  } catch {
    throw new Error(IMPORT_FAILED);
  }
  if (!isObject(index) || !Array.isArray(index.assets)) throw new Error(IMPORT_FAILED);
  const listed = (Array.isArray(index.files) ? index.files : []).filter(
    (f): f is IndexFile => isObject(f) && typeof f.storageKey === 'string' && typeof f.path === 'string',
  );
  const packed = readZipEntries(bytes, (name) => listed.some((f) => f.path === name), { limits: CANVAS_ZIP_LIMITS });
  if (!packed.ok) throw new Error(IMPORT_FAILED);
  const files = new Map<string, Blob>();
  for (const f of listed) {
    const data = packed.value.get(f.path);
    if (data) files.set(f.storageKey, new Blob([data as BlobPart], { type: typeof f.mimeType === 'string' ? f.mimeType : '' }));
  }
  const assets = index.assets.filter(isObject).filter((a) => a.kind === 'text' || a.kind === 'image' || a.kind === 'video').map((a) => {
    const { id: _id, createdAt: _created, updatedAt: _updated, ...rest } = a;
    return rest as unknown as ImportedAsset;
  });
  return { assets, files };
}
