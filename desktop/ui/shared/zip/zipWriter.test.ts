// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { CANVAS_ZIP_LIMITS, readZipStream, ZipWriter } from '.';

describe('ZipWriter', () => {
  it('an archive larger than its folding step reads back byte for byte', async () => {
    const big = new Uint8Array(9 * 1024 * 1024);
    for (let i = 0; i < big.length; i++) big[i] = (i * 31 + (i >> 12)) & 0xff;
    const writer = new ZipWriter();
    await writer.addBlob('first.json', new Blob(['{"a":1}']));
    await writer.addBlob('files/big.bin', new Blob([big]));
    writer.addText('last.txt', '尾');
    const archive = await writer.end();
    const read = await readZipStream(archive, () => true, CANVAS_ZIP_LIMITS);
    expect(read.ok).toBe(true);
    if (!read.ok) return;
    expect([...read.value.keys()]).toEqual(['first.json', 'files/big.bin', 'last.txt']);
    const back = Buffer.from(await read.value.get('files/big.bin')!.arrayBuffer());
    expect(back.equals(Buffer.from(big.buffer))).toBe(true);
    expect(await read.value.get('last.txt')!.text()).toBe('尾');
  });
});
