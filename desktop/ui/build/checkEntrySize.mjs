// Fails the build when the entry chunk the page loads first grows past 300 kB gzipped;
// areas and heavy libraries belong in chunks loaded on demand.
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const LIMIT = 300 * 1024;
const dist = fileURLToPath(new URL('../../dist/', import.meta.url));
const html = readFileSync(`${dist}index.html`, 'utf8');
const entry = /<script type="module"[^>]*src="\.?\/?([^"]+)"/.exec(html)?.[1];
if (!entry) {
  console.error('entry size check: no module script in dist/index.html');
  process.exit(1);
}
const size = gzipSync(readFileSync(`${dist}${entry}`)).length;
console.log(`entry chunk ${entry}: ${(size / 1024).toFixed(1)} kB gzipped (limit ${LIMIT / 1024} kB)`);
if (size > LIMIT) process.exit(1);
