import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync, utimesSync } from 'node:fs';
import { join } from 'node:path';
import { cppString, emitTable } from '../lib/emit.mjs';
import { drawRobotIcon } from '../lib/icon.mjs';
import { makeDist } from './fixture.mjs';

test('C++ literals escape quotes, backslashes and every non-ASCII byte in octal', () => {
  assert.equal(cppString('/a"b\\c.js'), 'std::string_view{"/a\\"b\\\\c.js", 9}');
  assert.equal(cppString('/技.png'), 'std::string_view{"/\\346\\212\\200.png", 8}');
  assert.equal(cppString('a?b'), 'std::string_view{"a\\077b", 3}');
});

test('the icon is a 32x32 RGBA robot on a transparent background', () => {
  const icon = drawRobotIcon(32);
  assert.equal(icon.length, 4096);
  const alpha = (x, y) => icon[(y * 32 + x) * 4 + 3];
  for (const [x, y] of [[0, 0], [31, 0], [0, 31], [31, 31]]) assert.equal(alpha(x, y), 0);
  const eye = (17 * 32 + 12) * 4;
  assert.deepEqual([...icon.subarray(eye, eye + 4)], [52, 231, 255, 255]);
});

test('emitting writes the blob, the assembler file and the index, and leaves unchanged files alone', () => {
  const out = makeDist({});
  const table = {
    blob: Buffer.from([1, 2, 3]),
    entries: [{ path: '/index.html', offset: 0, length: 3, mime: 'text/html' }],
    scriptHashes: [],
    pages: [{ path: '/index.html', hashes: [] }],
  };
  emitTable(out, table, drawRobotIcon(32));
  assert.deepEqual(readFileSync(join(out, 'assets.blob')), table.blob);
  assert.match(readFileSync(join(out, 'assets_blob.S'), 'utf8'), /\.incbin ".*assets\.blob"/);
  const index = readFileSync(join(out, 'assets_index.inc'), 'utf8');
  assert.match(index, /kBlobSize = 3;/);
  assert.match(index, /std::array<std::string_view, 0>/);
  assert.match(index, /std::array<std::uint8_t, 4096>/);
  // Dated far back, so a rewrite shows on any clock resolution.
  const files = ['assets.blob', 'assets_blob.S', 'assets_index.inc'].map((name) => join(out, name));
  const longAgo = new Date('2001-02-03T04:05:06Z');
  for (const file of files) utimesSync(file, longAgo, longAgo);
  emitTable(out, table, drawRobotIcon(32));
  for (const file of files) assert.equal(statSync(file).mtimeMs, longAgo.getTime(), file);
  emitTable(out, { ...table, blob: Buffer.from([4]) }, drawRobotIcon(32));
  assert.notEqual(statSync(files[0]).mtimeMs, longAgo.getTime());
});
