// Fails the build when the entry page's scripts (its module script and the chunks it preloads with
// it) grow past their gzipped budget; areas and heavy libraries belong in chunks of their own.
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

export const ENTRY_BUDGET_BYTES = 300_000;

const dist = new URL('../../dist/', import.meta.url);
const html = readFileSync(new URL('index.html', dist), 'utf8');
const scriptOf = /<script[^>]*type="module"[^>]*src="\.?\/?([^"]+)"|<link[^>]*rel="modulepreload"[^>]*href="\.?\/?([^"]+)"/g;
const entry = [...html.matchAll(scriptOf)].map((m) => m[1] ?? m[2]);
if (entry.length === 0) {
  console.error('entry size: no module script in dist/index.html');
  process.exit(1);
}
const gzipped = entry.reduce((sum, file) => sum + gzipSync(readFileSync(new URL(file, dist))).length, 0);
const line = `entry size: ${entry.join(' + ')} ${(gzipped / 1000).toFixed(1)} kB gzipped (budget ${ENTRY_BUDGET_BYTES / 1000} kB)`;
if (gzipped > ENTRY_BUDGET_BYTES) {
  console.error(`${line}: over budget`);
  process.exit(1);
}
console.log(line);
