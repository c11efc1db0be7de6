// Fails the build when the entry page's own script chunk grows past 300 kB gzipped: everything
// else (areas, heavy libraries) must load lazily.
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

const LIMIT = 300 * 1024;
const dist = new URL('../../dist/', import.meta.url);
const html = readFileSync(new URL('index.html', dist), 'utf8');
const entry = /<script[^>]+type="module"[^>]+src="\.?\/?([^"]+)"/.exec(html)?.[1];
if (!entry) {
  console.error('entry size check: no module script in dist/index.html');
  process.exit(1);
}
const size = gzipSync(readFileSync(new URL(entry, dist))).length;
const text = `${entry}: ${(size / 1024).toFixed(1)} kB gzipped (limit ${LIMIT / 1024} kB)`;
if (size > LIMIT) {
  console.error(`entry chunk too large: ${text}`);
  process.exit(1);
}
console.log(`entry chunk ${text}`);
