// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { zipSync } from 'fflate';
import { listZipEntries } from '../../shared/zip';
import { buildAssetArchive, IMPORT_FAILED, readAssetArchive } from './archive';
import type { Asset } from './types';

const zipBlob = (entries: Record<string, Uint8Array>) => new Blob([zipSync(entries)]);

/** assets.json whose directory claims 10 bytes while it inflates to far more. */
function lyingEntry(): Blob {
  const bytes = zipSync({ 'assets.json': [new TextEncoder().encode(`{"assets":[],"pad":"${'x'.repeat(5000)}"}`), { level: 9 }] });
  const view = new DataView(bytes.buffer);
  for (let at = bytes.length - 22; at >= 0; at--) {
    if (view.getUint32(at, true) !== 0x02014b50) continue;
    view.setUint32(at + 24, 10, true);
    break;
  }
  return new Blob([bytes]);
}

const image: Asset = {
  id: 'f1',
  kind: 'image',
  title: '猫',
  coverUrl: '',
  tags: ['pet'],
  source: 'manual',
  createdAt: 't',
  updatedAt: 't',
  data: { storageKey: 'file:f1', mimeType: 'image/png', dataUrl: 'raw' },
};

describe('asset archive', () => {
  it('writes assets.json first with stored entries and reads the assets and typed media back', async () => {
    const packed = [{ storageKey: 'file:f1', mimeType: 'image/png', blob: new Blob([new Uint8Array([1, 2, 3])]), isImage: true }];
    const archive = await buildAssetArchive([image], packed, new Date(0));
    const entries = listZipEntries(new Uint8Array(await archive.arrayBuffer()));
    expect(entries.ok && entries.value.map((e) => [e.name, e.method])).toEqual([['assets.json', 0], ['files/file_f1.png', 0]]);
    const read = await readAssetArchive(archive);
    expect(read.assets).toEqual([{ kind: 'image', title: '猫', coverUrl: '', tags: ['pet'], source: 'manual', data: image.data }]);
    const blob = read.files.get('file:f1')!;
    expect(blob.type).toBe('image/png');
    expect(new Uint8Array(await blob.arrayBuffer())).toEqual(new Uint8Array([1, 2, 3]));
  });

  it('keeps the hub token of relay addresses out of assets.json', async () => {
    const relayed: Asset = { ...image, kind: 'video', coverUrl: 'https://hub/api/files/f1/poster?mc=secret', data: { storageKey: 'file:f1', url: 'https://hub/api/files/f1/raw?mc=secret&v=2' } };
    const read = await readAssetArchive(await buildAssetArchive([relayed], []));
    expect(read.assets[0].coverUrl).toBe('https://hub/api/files/f1/poster');
    expect(read.assets[0].data.url).toBe('https://hub/api/files/f1/raw?v=2');
  });

  it('an asset whose media entry is missing is still listed', async () => {
    const index = { app: 'infinite-canvas', version: 1, assets: [image], files: [{ storageKey: 'file:f1', path: 'files/gone.png', mimeType: 'image/png', bytes: 3 }] };
    const read = await readAssetArchive(zipBlob({ 'assets.json': new TextEncoder().encode(JSON.stringify(index)) }));
    expect(read.assets).toHaveLength(1);
    expect(read.files.size).toBe(0);
  });

  it.each([
    ['no assets.json', zipBlob({ 'other.txt': new Uint8Array([1]) })],
    ['broken JSON', zipBlob({ 'assets.json': new TextEncoder().encode('{') })],
    ['not a zip', new Blob([new Uint8Array([1, 2, 3])])],
    ['an entry inflating past its declared size', lyingEntry()],
  ])('%s fails with the import message', async (_, file) => {
    await expect(readAssetArchive(file)).rejects.toThrow(IMPORT_FAILED);
  });
});
