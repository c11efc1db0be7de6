// The asset archive: "assets.json" first, then one stored entry per packed media file. Both ways
// stream: media go through entry by entry, and reading takes only the wanted entries' byte ranges.
import { CANVAS_ZIP_LIMITS, readZipStream, ZipWriter } from '../../shared/zip';
import { persistableRecord } from '../documents/persistable';
import { ASSET_INDEX, assetFilePath } from './archivePaths';
import type { Asset } from './types';

export const IMPORT_FAILED = '导入失败，请选择有效的资产压缩包';

export interface PackedFile {
  storageKey: string;
  mimeType: string;
  blob: Blob;
  isImage: boolean;
}

interface IndexFile {
  storageKey: string;
  path: string;
  mimeType: string;
  bytes: number;
}

export async function buildAssetArchive(assets: readonly Asset[], packed: readonly PackedFile[], now = new Date()): Promise<Blob> {
  const files: IndexFile[] = packed.map((f) => ({ storageKey: f.storageKey, path: assetFilePath(f.storageKey, f.mimeType, f.isImage), mimeType: f.mimeType, bytes: f.blob.size }));
  // device addresses in relay mode carry the hub token: it never goes into a file
  const index = { app: 'infinite-canvas', version: 1, exportedAt: now.toISOString(), assets: persistableRecord(assets), files };
  const writer = new ZipWriter();
  await writer.addBlob(ASSET_INDEX, new Blob([JSON.stringify(index, null, 2)]));
  for (const [i, f] of packed.entries()) await writer.addBlob(files[i].path, f.blob);
  return writer.end();
}

/** An asset as imported: without its id and times, which the device gives anew. */
export type ImportedAsset = Omit<Asset, 'id' | 'createdAt' | 'updatedAt'>;

const isObject = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value);

async function readIndex(file: Blob): Promise<string | undefined> {
  const texts = await readZipStream(file, (name) => name === ASSET_INDEX, CANVAS_ZIP_LIMITS);
  return texts.ok ? texts.value.get(ASSET_INDEX)?.text() : undefined;
}

/** The listed assets and the packed media found in the archive (typed blobs by storage key). */
export async function readAssetArchive(file: Blob): Promise<{ assets: ImportedAsset[]; files: Map<string, Blob> }> {
  const text = await readIndex(file);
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
  const paths = new Set(listed.map((f) => f.path));
  const packed = await readZipStream(file, (name) => paths.has(name), CANVAS_ZIP_LIMITS);
  if (!packed.ok) throw new Error(IMPORT_FAILED);
  const files = new Map<string, Blob>();
  for (const f of listed) {
    const data = packed.value.get(f.path);
    if (data) files.set(f.storageKey, new Blob([data], { type: typeof f.mimeType === 'string' ? f.mimeType : '' }));
  }
  const assets = index.assets.filter(isObject).filter((a) => a.kind === 'text' || a.kind === 'image' || a.kind === 'video').map((a) => {
    const { id: _id, createdAt: _created, updatedAt: _updated, ...rest } = a;
    return rest as unknown as ImportedAsset;
  });
  return { assets, files };
}
