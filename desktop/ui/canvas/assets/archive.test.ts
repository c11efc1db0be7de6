import { describe, expect, it } from 'vitest';
import { zipSync } from 'fflate';
import { listZipEntries } from '../../shared/zip';
import { buildAssetArchive, IMPORT_FAILED, readAssetArchive } from './archive';
import type { Asset } from './types';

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
    const bytes = buildAssetArchive([image], [{ storageKey: 'file:f1', mimeType: 'image/png', bytes: new Uint8Array([1, 2, 3]), isImage: true }], new Date(0));
    const entries = listZipEntries(bytes);
    expect(entries.ok && entries.value.map((e) => e.name)).toEqual(['assets.json', 'files/file_f1.png']);
    const read = readAssetArchive(bytes);
    expect(read.assets).toEqual([{ kind: 'image', title: '猫', coverUrl: '', tags: ['pet'], source: 'manual', data: image.data }]);
    const blob = read.files.get('file:f1')!;
    expect(blob.type).toBe('image/png');
    expect(new Uint8Array(await blob.arrayBuffer())).toEqual(new Uint8Array([1, 2, 3]));
  });

  it('an asset whose media entry is missing is still listed', () => {
    const index = { app: 'infinite-canvas', version: 1, assets: [image], files: [{ storageKey: 'file:f1', path: 'files/gone.png', mimeType: 'image/png', bytes: 3 }] };
    const read = readAssetArchive(zipSync({ 'assets.json': new TextEncoder().encode(JSON.stringify(index)) }));
    expect(read.assets).toHaveLength(1);
    expect(read.files.size).toBe(0);
  });

  it.each([
    ['no assets.json', zipSync({ 'other.txt': new Uint8Array([1]) })],
    ['broken JSON', zipSync({ 'assets.json': new TextEncoder().encode('{') })],
    ['not a zip', new Uint8Array([1, 2, 3])],
  ])('%s fails with the import message', (_, bytes) => {
    expect(() => readAssetArchive(bytes)).toThrow(IMPORT_FAILED);
  });
});
