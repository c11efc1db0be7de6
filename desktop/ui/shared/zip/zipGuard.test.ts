import { strToU8, zipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { ZIP_LIMITS, listZipEntries, readZipEntries, readZipTexts } from './zipGuard';

const CENTRAL_SIGNATURE = 0x02014b50;

/** Rewrites the declared unpacked size of every central-directory entry. */
function declareSize(zip: Uint8Array, size: number): Uint8Array {
  const copy = zip.slice();
  const view = new DataView(copy.buffer);
  for (let at = 0; at + 4 <= copy.byteLength; at++) {
    if (view.getUint32(at, true) === CENTRAL_SIGNATURE) view.setUint32(at + 24, size, true);
  }
  return copy;
}

describe('zip guard', () => {
  it('reads wanted entries, deflated or stored, and skips the rest', () => {
    const zip = zipSync({
      'a.txt': strToU8('甲'.repeat(1000)),
      'b.bin': [new Uint8Array([1, 2, 3]), { level: 0 }],
      'dir/': new Uint8Array(),
      'skip.txt': strToU8('no'),
    });
    const read = readZipEntries(zip, (name) => name !== 'skip.txt');
    expect(read.ok && [...read.value.keys()].sort()).toEqual(['a.txt', 'b.bin']);
    expect(read.ok && [...read.value.get('b.bin')!]).toEqual([1, 2, 3]);
    const texts = readZipTexts(zip, (name) => name === 'a.txt');
    expect(texts.ok && texts.value.get('a.txt')).toBe('甲'.repeat(1000));
  });

  it.each([
    ['not an archive', () => strToU8('plain text, no directory'), 'corrupt'],
    ['a file past 50 MiB', () => new Uint8Array(ZIP_LIMITS.maxFileBytes + 1), 'file-too-large'],
    ['one entry too many', () => zipSync(Object.fromEntries(Array.from({ length: ZIP_LIMITS.maxEntries + 1 }, (_, i) => [`e${i}`, new Uint8Array()]))), 'too-many-entries'],
    ['declared sizes past 256 MiB', () => declareSize(zipSync({ a: strToU8('x') }), ZIP_LIMITS.maxUnpackedBytes + 1), 'unpacked-too-large'],
    // 16 MiB of zeros that claims 1 KiB: inflating stops at the claim instead of trusting it
    ['an entry that unpacks past its declared size', () => declareSize(zipSync({ a: new Uint8Array(16 * 1024 * 1024) }), 1024), 'corrupt'],
    ['a stored entry whose size lies', () => declareSize(zipSync({ a: [new Uint8Array(10), { level: 0 }] }), 4), 'corrupt'],
  ])('refuses %s', (_, make, error) => {
    expect(readZipEntries(make(), () => true)).toEqual({ ok: false, error });
  });

  it('accepts exactly the entry limit and lists names with sizes', () => {
    const zip = zipSync(Object.fromEntries(Array.from({ length: ZIP_LIMITS.maxEntries }, (_, i) => [`e${i}`, new Uint8Array(i % 3)])));
    const listed = listZipEntries(zip);
    expect(listed.ok && listed.value.length).toBe(ZIP_LIMITS.maxEntries);
    expect(listed.ok && listed.value[2]).toMatchObject({ name: 'e2', size: 2 });
  });
});
