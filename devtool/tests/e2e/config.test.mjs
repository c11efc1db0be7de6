// The configuration file: how it is read, written and protected.
import assert from 'node:assert/strict';
import { chmod, mkdir, readdir, readFile, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { useFake } from './support/fake.mjs';
import { configPath, runQm, tempDir } from './support/qm.mjs';

const env = useFake();

async function homeWith(content, mode = 0o600) {
  const home = await tempDir();
  await mkdir(path.join(home, '.quillmar'), { mode: 0o700 });
  await writeFile(configPath(home), content, { mode });
  await chmod(configPath(home), mode);
  return home;
}

const reads = [
  ['keys in any letter case, the last match winning', '{"DEVICE":"a","Device":"b","User":"u","TOKEN":"t"}', 'device=b user=u logged_in=true\n'],
  ['a field of the wrong type stays empty', '{"device":"d","user":7,"token":"t"}', 'device=d user= logged_in=true\n'],
  ['a file that is not JSON', '{"device":"d"', 'device= user= logged_in=false\n'],
  ['a file that is a list', '["device"]', 'device= user= logged_in=false\n'],
];
for (const [name, content, expected] of reads) {
  test(`reading: ${name}`, async () => {
    const r = await runQm(['whoami'], { home: await homeWith(content) });
    assert.equal(r.stdout, expected);
  });
}

test('a login replaces the record, keeps the client id, makes a looser file owner-only, and leaves no temporary file', async () => {
  const { fake } = env;
  const home = await homeWith('{"device":"old","token":"old","mc_token":"m","user":"x","client_id":"qm-cli-keep","extra":1}', 0o644);
  const r = await runQm(['login', '--device', fake.url, '--user', 'admin', '--pass', 'secret'], { home });
  assert.equal(r.status, 0, r.stderr);
  const text = await readFile(configPath(home), 'utf8');
  const cfg = JSON.parse(text);
  assert.deepEqual(Object.keys(cfg), ['device', 'token', 'user', 'client_id']);
  assert.equal(cfg.client_id, 'qm-cli-keep');
  assert.ok(!text.endsWith('\n'));
  assert.equal((await stat(configPath(home))).mode & 0o777, 0o600);
  assert.deepEqual(await readdir(path.join(home, '.quillmar')), ['config.json']);
});

test('a folder in the way of the configuration makes the save fail cleanly', async () => {
  const { fake } = env;
  const home = await tempDir();
  await writeFile(path.join(home, '.quillmar'), 'not a folder');
  const r = await runQm(['login', '--device', fake.url, '--user', 'admin', '--pass', 'secret'], { home });
  assert.equal(r.status, 1);
  assert.match(r.stderr, /^✗ 保存配置失败: mkdir .+\.quillmar: Not a directory\n$/);
});
