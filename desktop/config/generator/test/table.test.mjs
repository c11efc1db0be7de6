import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { brotliDecompressSync } from 'node:zlib';
import { buildAssetTable, ReservedPathError } from '../lib/table.mjs';
import { makeDist } from './fixture.mjs';

const sha = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
const streamOf = (table, path) => {
  const entry = table.entries.find((e) => e.path === path);
  return table.blob.subarray(entry.offset, entry.offset + entry.length);
};

test('identical contents share one stream and every stream decodes to its file', async () => {
  const files = {
    'index.html': '<!doctype html><p>entry</p>',
    'a/logo.svg': '<svg/>',
    'b/logo-copy.svg': '<svg/>',
    'c/third.svg': '<svg/>',
    'data.json': '{"k":1}',
  };
  const table = await buildAssetTable(makeDist(files));
  assert.equal(table.entries.length, 5);
  const svgStreams = new Set(table.entries.filter((e) => e.path.endsWith('.svg')).map((e) => `${e.offset}:${e.length}`));
  assert.equal(svgStreams.size, 1);
  const distinct = new Map(table.entries.map((e) => [e.offset, e.length]));
  assert.equal(distinct.size, 3);
  assert.equal([...distinct.values()].reduce((a, b) => a + b, 0), table.blob.length);
  for (const [path, content] of Object.entries(files)) {
    assert.equal(brotliDecompressSync(streamOf(table, `/${path}`)).toString(), content, path);
  }
});

test('entries and script hashes follow the byte order of paths, not UTF-16 order', async () => {
  // U+FF01 sorts before U+1F600 in UTF-8 bytes but after it in UTF-16 code units.
  const files = { 'z.js': 'z', 'a.mjs': 'a', '\u{1F600}.js': 'emoji', '\uFF01.js': 'bang', 'B.js': 'B', 'x.css': 'c' };
  const table = await buildAssetTable(makeDist(files));
  const paths = table.entries.map((e) => e.path);
  assert.deepEqual(paths, ['/B.js', '/a.mjs', '/x.css', '/z.js', '/\uFF01.js', '/\u{1F600}.js']);
  assert.deepEqual(table.scriptHashes, ['B', 'a', 'z', 'bang', 'emoji'].map(sha));
  for (const hash of table.scriptHashes) assert.equal(hash.length, 53);
});

test('page hashes are taken over the exact text of each inline script', async () => {
  const page = [
    '<!doctype html><html><head>',
    '<script type="module" crossorigin src="./assets/main.js"></script>',
    '<script>\n  window.boot = 1;\n</script>',
    '<SCRIPT data-src="not-an-address">b()</SCRIPT >',
    '<script-like>x</script-like>',
    '</head></html>',
  ].join('\n');
  const table = await buildAssetTable(
    makeDist({ 'index.html': '<!doctype html><script src="./main.js"></script>', 'apps/sample/index.html': page }),
  );
  assert.deepEqual(table.pages, [
    { path: '/apps/sample/index.html', hashes: [sha('\n  window.boot = 1;\n'), sha('b()')] },
    { path: '/index.html', hashes: [] },
  ]);
});

test('a file under the reserved prefix fails the table', async () => {
  const dist = makeDist({ 'index.html': 'x', '.ipc/local_read': 'x' });
  await assert.rejects(buildAssetTable(dist), ReservedPathError);
  await assert.rejects(buildAssetTable(dist, { reservedPrefix: '/.ipc' }), ReservedPathError);
  const table = await buildAssetTable(dist, { reservedPrefix: '/.bridge/' });
  assert.equal(table.entries.length, 2);
  await assert.rejects(buildAssetTable(makeDist({ '.bridge': 'x' }), { reservedPrefix: '/.bridge/' }), ReservedPathError);
  await assert.doesNotReject(buildAssetTable(makeDist({ '.ipcx/a': 'x' })));
});

test('streams are cached by content digest and reused', async () => {
  const dist = makeDist({ 'index.html': 'cached page', 'copy.html': 'cached page' });
  const cacheDir = join(makeDist({}), 'cache');
  const first = await buildAssetTable(dist, { cacheDir });
  assert.equal(readdirSync(cacheDir).length, 1);
  const digest = createHash('sha256').update('cached page').digest('hex');
  assert.ok(existsSync(join(cacheDir, `${digest}.q11.br`)));
  const second = await buildAssetTable(dist, { cacheDir });
  assert.deepEqual(second.blob, first.blob);
});
