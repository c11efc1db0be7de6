// Fails the build when the entry page's own script grows past its budget: screens and heavy
// libraries must load on demand. Usage: node tools/check-entry-size.mjs [dist folder]
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

export const ENTRY_BUDGET_BYTES = 300 * 1000;

const dist = path.resolve(process.argv[2] ?? new URL('../../dist', import.meta.url).pathname);
const html = readFileSync(path.join(dist, 'index.html'), 'utf8');
const entry = /<script[^>]*type="module"[^>]*src="([^"]+)"/.exec(html)?.[1];
if (!entry) {
  console.error('entry size: no module script in index.html');
  process.exit(1);
}
const gzipped = gzipSync(readFileSync(path.join(dist, entry.replace(/^\.?\//, '')))).length;
const line = `entry size: ${entry} is ${(gzipped / 1000).toFixed(1)} kB gzipped (budget ${ENTRY_BUDGET_BYTES / 1000} kB)`;
if (gzipped > ENTRY_BUDGET_BYTES) {
  console.error(`${line}: too large`);
  process.exit(1);
}
console.log(line);
