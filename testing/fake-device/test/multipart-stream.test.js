import assert from 'node:assert/strict';
import { Readable } from 'node:stream';
import { test } from 'node:test';
import { readMultipartStream } from '../src/multipart-stream.js';

function body(boundary, parts) {
  const out = [];
  for (const p of parts) {
    out.push(`--${boundary}\r\nContent-Disposition: form-data; name="${p.name}"${p.filename ? `; filename="${p.filename}"` : ''}\r\n`);
    if (p.type) out.push(`Content-Type: ${p.type}\r\n`);
    out.push('\r\n', p.data, '\r\n');
  }
  out.push(`--${boundary}--\r\n`);
  return Buffer.concat(out.map((x) => (Buffer.isBuffer(x) ? x : Buffer.from(x))));
}

for (const chunkSize of [1, 7, 64, 1 << 20]) {
  test(`fields and files are read in chunks of ${chunkSize} bytes`, async () => {
    const big = Buffer.alloc(5000, 0x61);
    const raw = body('XyZ', [
      { name: 'folder_id', data: 'f-1' },
      { name: 'file', filename: 'a.bin', type: 'application/octet-stream', data: big },
      { name: 'lib_id', data: 'L' },
    ]);
    const chunks = [];
    for (let i = 0; i < raw.length; i += chunkSize) chunks.push(raw.subarray(i, i + chunkSize));
    const parsed = await readMultipartStream(Readable.from(chunks), 'XyZ', { keepLimit: 1000 });
    assert.deepEqual(parsed.fields, { folder_id: 'f-1', lib_id: 'L' });
    assert.equal(parsed.files.length, 1);
    assert.deepEqual([parsed.files[0].filename, parsed.files[0].size, parsed.files[0].data], ['a.bin', 5000, null]);
  });
}

test('a small file keeps its bytes', async () => {
  const parsed = await readMultipartStream(Readable.from([body('b', [{ name: 'file', filename: 't.txt', data: 'hello\r\n--x' }])]), 'b');
  assert.equal(parsed.files[0].data.toString(), 'hello\r\n--x');
});
