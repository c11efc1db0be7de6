// Fails the build when the entry page's script chunk grows past its gzipped budget; areas and
// heavy libraries belong in chunks of their own.
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

export const ENTRY_BUDGET_BYTES = 300_000;

const dist = new URL('../../dist/', import.meta.url);
const html = readFileSync(new URL('index.html', dist), 'utf8');
const entry = /<script[^>]*type="module"[^>]*src="\.?\/?([^"]+)"/.exec(html)?.[1];
if (!entry) {
  console.error('entry size: no module script in dist/index.html');
  process.exit(1);
}
const gzipped = gzipSync(readFileSync(new URL(entry, dist))).length;
const line = `entry size: ${entry} ${(gzipped / 1000).toFixed(1)} kB gzipped (budget ${ENTRY_BUDGET_BYTES / 1000} kB)`;
if (gzipped > ENTRY_BUDGET_BYTES) {
  console.error(`${line}: over budget`);
  process.exit(1);
}
console.log(line);
