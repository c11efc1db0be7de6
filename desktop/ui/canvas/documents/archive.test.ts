// @vitest-environment node
import { strToU8, unzipSync, zipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { buildCanvasArchive, buildElementArchive, IMPORT_FAILED_TEXT, readCanvasArchive, type ArchiveSource } from './archive';
import type { CanvasNode } from './types';
import type { CanvasRecord } from './types';

const canvas = (id: string, nodes: unknown[]): CanvasRecord => ({ id, title: `画布 ${id}`, nodes, connections: [] }) as unknown as CanvasRecord;

const stored: Record<string, Blob> = {
  'image:a1': new Blob(['PNG-A'], { type: 'image/png' }),
  'file:f7': new Blob(['MP4-F'], { type: 'video/mp4' }),
  'media:m2': new Blob(['WAV-M'], { type: 'audio/wav' }),
};
const source: ArchiveSource = { read: async (key) => stored[key] ?? null };

function uploads() {
  const seen: Array<{ name: string; type: string; text: Promise<string> }> = [];
  let next = 100;
  return { seen, target: { upload: async (blob: Blob, name: string) => (seen.push({ name, type: blob.type, text: blob.text() }), `n${next++}`) } };
}

const nodes = [
  { id: 'n1', type: 'image', metadata: { storageKey: 'image:a1', content: 'blob:x' } },
  { id: 'n2', type: 'video', metadata: { storageKey: 'file:f7', content: 'http://dev/api/files/f7/raw?mc=secret' } },
  { id: 'n3', type: 'audio', metadata: { nested: [{ storageKey: 'media:m2' }], storageKey: 'media:gone' } },
];

describe('canvas archives', () => {
  it('packs every stored file, file: media included, in the projects.json layout', async () => {
    const zip = unzipSync(new Uint8Array(await (await buildCanvasArchive([canvas('c1', nodes)], source, 'T')).arrayBuffer()));
    expect(Object.keys(zip).sort()).toEqual([
      'projects.json',
      'projects/c1/files/file_f7.mp4',
      'projects/c1/files/image_a1.png',
      'projects/c1/files/media_m2.wav',
    ]);
    const text = new TextDecoder().decode(zip['projects.json']);
    expect(text).toContain('\n  "version": 3');
    const manifest = JSON.parse(text);
    expect(manifest.projects[0].files).toEqual([
      { storageKey: 'image:a1', path: 'projects/c1/files/image_a1.png', mimeType: 'image/png', bytes: 5 },
      { storageKey: 'file:f7', path: 'projects/c1/files/file_f7.mp4', mimeType: 'video/mp4', bytes: 5 },
      { storageKey: 'media:m2', path: 'projects/c1/files/media_m2.wav', mimeType: 'audio/wav', bytes: 5 },
    ]);
    expect(text).not.toContain('mc=secret');
  });

  it('data-URL-only pictures give projects.json alone', async () => {
    const only = [{ id: 'n', type: 'image', metadata: { content: 'data:image/png;base64,AA' } }];
    const zip = unzipSync(new Uint8Array(await (await buildCanvasArchive([canvas('c', only)], source)).arrayBuffer()));
    expect(Object.keys(zip)).toEqual(['projects.json']);
  });

  it('imports every packed file as a de-duplicated upload and re-keys the records, raw addresses too', async () => {
    const archive = await buildCanvasArchive([canvas('c1', nodes), canvas('c2', [nodes[0]])], source);
    const { seen, target } = uploads();
    const [first, second] = await readCanvasArchive(archive, target);
    expect(await Promise.all(seen.map((upload) => upload.text))).toEqual(['PNG-A', 'MP4-F', 'WAV-M', 'PNG-A']);
    expect(seen.map((upload) => upload.type)).toEqual(['image/png', 'video/mp4', 'audio/wav', 'image/png']);
    const metadata = first.nodes.map((node) => (node as unknown as { metadata: Record<string, unknown> }).metadata);
    expect(metadata[0].storageKey).toBe('file:n100');
    expect(metadata[1]).toEqual({ storageKey: 'file:n101', content: 'http://dev/api/files/n101/raw' });
    expect(metadata[2]).toEqual({ nested: [{ storageKey: 'file:n102' }], storageKey: 'media:gone' });
    expect((second.nodes[0] as unknown as { metadata: { storageKey: string } }).metadata.storageKey).toBe('file:n103');
  });

  it.each([
    ['no projects.json', () => zipSync({ 'a.txt': strToU8('x') })],
    ['a broken manifest', () => zipSync({ 'projects.json': strToU8('{"projects":3}') })],
    ['not a zip', () => strToU8('plain text')],
  ])('%s fails with the import text', async (_, make) => {
    await expect(readCanvasArchive(new Blob([make() as BlobPart]), uploads().target)).rejects.toThrow(IMPORT_FAILED_TEXT);
  });

  it('a listed entry missing from the zip keeps its key', async () => {
    const manifest = { projects: [{ project: canvas('c', [nodes[0]]), files: [{ storageKey: 'image:a1', path: 'projects/c/files/image_a1.png', mimeType: 'image/png' }] }] };
    const zip = zipSync({ 'projects.json': strToU8(JSON.stringify(manifest)) });
    const [record] = await readCanvasArchive(new Blob([zip as BlobPart]), uploads().target);
    expect((record.nodes[0] as unknown as { metadata: { storageKey: string } }).metadata.storageKey).toBe('image:a1');
  });

  it('element archives hold each node once under a unique title', async () => {
    const element = (title: string, type: string, metadata: Record<string, unknown>) => ({ id: title, type, title, metadata }) as unknown as CanvasNode;
    const zip = unzipSync(
      new Uint8Array(
        await (
          await buildElementArchive(
            [
              element('镜头', 'image', { storageKey: 'image:a1' }),
              element('镜头', 'text', { content: '台词' }),
              element('', 'image', { content: 'data:image/png;base64,QUJD' }),
              element('a/b', 'config', { prompt: 'p', content: 'x?mc=t' }),
            ],
            source,
          )
        ).arrayBuffer(),
      ),
    );
    expect(Object.keys(zip)).toEqual(['镜头.png', '镜头.txt', 'image.png', 'a_b.json']);
    expect(new TextDecoder().decode(zip['镜头.txt'])).toBe('台词');
    expect(new TextDecoder().decode(zip['image.png'])).toBe('ABC');
    expect(new TextDecoder().decode(zip['a_b.json'])).not.toContain('mc=t');
  });
});
