#!/usr/bin/env node
// Turns the web interface's build folder into the embedded asset table.
// Usage: generate-assets.mjs --dist <dir> --out <dir> [--cache <dir>] [--reserved-prefix /.ipc/]
import { parseArgs } from 'node:util';
import { buildAssetTable } from './lib/table.mjs';
import { emitTable } from './lib/emit.mjs';
import { drawRobotIcon } from './lib/icon.mjs';

const { values } = parseArgs({
  options: {
    dist: { type: 'string' },
    out: { type: 'string' },
    cache: { type: 'string' },
    'reserved-prefix': { type: 'string', default: '/.ipc/' },
  },
});
if (!values.dist || !values.out) {
  console.error('usage: generate-assets.mjs --dist <dir> --out <dir> [--cache <dir>] [--reserved-prefix <path>]');
  process.exit(2);
}

try {
  const table = await buildAssetTable(values.dist, {
    reservedPrefix: values['reserved-prefix'],
    cacheDir: values.cache ?? null,
  });
  emitTable(values.out, table, drawRobotIcon(32));
  const streams = new Set(table.entries.map((e) => e.offset)).size;
  console.log(`asset table: ${table.entries.length} files, ${streams} streams, ${table.blob.length} bytes`);
} catch (error) {
  console.error(`generate-assets: ${error.message}`);
  process.exit(1);
}
