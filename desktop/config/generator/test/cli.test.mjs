import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { makeDist } from './fixture.mjs';

const cli = fileURLToPath(new URL('../generate-assets.mjs', import.meta.url));
const run = (...args) => spawnSync(process.execPath, [cli, ...args], { encoding: 'utf8' });

test('the command writes the three build sources', () => {
  const dist = makeDist({ 'index.html': '<!doctype html>', 'assets/a.js': 'a' });
  const out = join(makeDist({}), 'out');
  const result = run('--dist', dist, '--out', out);
  assert.equal(result.status, 0, result.stderr);
  for (const name of ['assets.blob', 'assets_blob.S', 'assets_index.inc']) assert.ok(existsSync(join(out, name)));
});

test('the command fails the build on a reserved path', () => {
  const dist = makeDist({ 'index.html': 'x', '.ipc/app_info': 'x' });
  const result = run('--dist', dist, '--out', join(makeDist({}), 'out'));
  assert.equal(result.status, 1);
  assert.match(result.stderr, /reserved prefix \/\.ipc\/: \/\.ipc\/app_info/);
});

test('the command wants both folders', () => {
  assert.equal(run('--dist', 'x').status, 2);
});
