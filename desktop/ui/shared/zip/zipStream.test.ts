// @vitest-environment node
import { Zip, ZipDeflate, ZipPassThrough, strToU8, zipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { declareSize } from './zipFixtures';
import { CANVAS_ZIP_LIMITS, type ZipLimits } from './zipGuard';
import { readZipStream } from './zipStream';

const MIB = 1024 * 1024;

/** Media-like bytes with zip signatures planted across the 16 KiB inflate steps and 64 KiB read chunks. */
function mediaWithSignatures(size: number): Uint8Array {
  const bytes = new Uint8Array(size).map((_, i) => (i * 7) % 251);
  const plant = (at: number, signature: number) => new DataView(bytes.buffer).setUint32(at, signature, true);
  plant(16 * 1024 - 2, 0x08074b50);
  plant(64 * 1024 - 2, 0x02014b50);
  plant(100_000, 0x04034b50);
  return bytes;
}

/** An archive written the way exports are: streamed, so sizes follow each entry in a data descriptor. */
function streamedZip(files: Array<[string, Uint8Array, 'store' | 'deflate']>): Uint8Array {
  const parts: Uint8Array[] = [];
  const zip = new Zip((error, chunk) => {
    if (error) throw error;
    parts.push(chunk);
  });
  for (const [name, data, how] of files) {
    const entry = how === 'store' ? new ZipPassThrough(name) : new ZipDeflate(name, { level: 6 });
    zip.add(entry);
    entry.push(data, true);
  }
  zip.end();
  const out = new Uint8Array(parts.reduce((sum, part) => sum + part.byteLength, 0));
  parts.reduce((at, part) => (out.set(part, at), at + part.byteLength), 0);
  return out;
}

const read = (zip: Uint8Array, wanted: (name: string) => boolean = () => true, limits: ZipLimits = CANVAS_ZIP_LIMITS) =>
  readZipStream(new Blob([zip as BlobPart]), wanted, limits);

// element by element through expect is slow on media-sized arrays
const sameBytes = async (blob: Blob | undefined, expected: Uint8Array) => Buffer.from(await (blob as Blob).arrayBuffer()).equals(expected);

describe('streamed zip reading', () => {
  const media = mediaWithSignatures(300 * 1024);

  it('reads wanted entries of a streamed archive whole, signatures in stored media included', async () => {
    const zip = streamedZip([
      ['v.mp4', media, 'store'],
      ['dir/', new Uint8Array(), 'store'],
      ['a.png', media, 'deflate'],
      ['projects.json', strToU8('{"画布":1}'), 'deflate'],
      ['skip.bin', strToU8('no'), 'store'],
    ]);
    const result = await read(zip, (name) => name !== 'skip.bin');
    if (!result.ok) throw new Error(result.error);
    expect([...result.value.keys()]).toEqual(['v.mp4', 'a.png', 'projects.json']);
    expect(await sameBytes(result.value.get('v.mp4'), media)).toBe(true);
    expect(await sameBytes(result.value.get('a.png'), media)).toBe(true);
    expect(await result.value.get('projects.json')!.text()).toBe('{"画布":1}');
  });

  it('finds a directory that starts before the file end it reads first', async () => {
    const names = Array.from({ length: 3000 }, (_, i) => `projects/canvas-${i}/files/${'x'.repeat(30)}.bin`);
    const zip = zipSync(Object.fromEntries(names.map((name, i) => [name, strToU8(String(i))])));
    const result = await read(zip, (name) => name === names[1234]);
    expect(result.ok && (await result.value.get(names[1234])!.text())).toBe('1234');
  });

  it.each([
    ['not an archive', () => strToU8('plain text, no directory'), 'corrupt'],
    ['an empty file', () => new Uint8Array(), 'corrupt'],
    ['one entry past 1 GiB', () => declareSize(streamedZip([['v.mp4', media, 'store']]), CANVAS_ZIP_LIMITS.maxEntryBytes! + 1), 'unpacked-too-large'],
    ['entries that together pass 4 GiB', () => declareSize(zipSync(Object.fromEntries([0, 1, 2, 3, 4].map((i) => [`v${i}`, strToU8('x')]))), 900 * MIB), 'unpacked-too-large'],
    // 16 MiB of zeros that claims 1 KiB: inflating stops at the claim instead of trusting it
    ['a deflated entry that unpacks past its declared size', () => declareSize(zipSync({ a: new Uint8Array(16 * MIB) }), 1024), 'corrupt'],
    ['a deflated entry that unpacks short of its declared size', () => declareSize(streamedZip([['a.png', media, 'deflate']]), media.byteLength + 1), 'corrupt'],
    ['a stored entry whose size lies', () => declareSize(streamedZip([['v.mp4', media, 'store']]), media.byteLength - 1), 'corrupt'],
    ['a later entry that lies after an honest one', () => declareSize(streamedZip([['a', media, 'store'], ['b', media, 'deflate']]), 10, (i) => i === 1), 'corrupt'],
  ])('refuses %s', async (_, make, error) => {
    expect(await read(make())).toEqual({ ok: false, error });
  });

  it('refuses a file past the limit set before reading it', async () => {
    const zip = streamedZip([['v.mp4', media, 'store']]);
    expect(await read(zip, () => true, { ...CANVAS_ZIP_LIMITS, maxFileBytes: zip.byteLength - 1 })).toEqual({ ok: false, error: 'file-too-large' });
  });

  it('counts entries against the shared 10,000', async () => {
    const zip = zipSync(Object.fromEntries(Array.from({ length: CANVAS_ZIP_LIMITS.maxEntries + 1 }, (_, i) => [`e${i}`, new Uint8Array()])));
    expect(await read(zip)).toEqual({ ok: false, error: 'too-many-entries' });
  });
});
