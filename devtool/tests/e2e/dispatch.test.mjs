// Dispatch on the first argument, the usage text, exit statuses and whoami.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { before, test } from 'node:test';

import { runQm, tempDir } from './support/qm.mjs';

let home;
let usage;
before(async () => {
  home = await tempDir();
  usage = (await runQm([], { home })).stdout;
});

test('the usage text is byte-exact', () => {
  const bytes = Buffer.from(usage, 'utf8');
  assert.equal(bytes.length, 962);
  assert.equal(
    createHash('sha256').update(bytes).digest('hex'),
    '6676afbd95caa3e826756e28997ab570ef64674f822ac9a91908601d208f3feb',
  );
});

const cases = [
  { args: [], status: 1, stdout: 'usage', stderr: '' },
  { args: ['help'], status: 0, stdout: 'usage', stderr: '' },
  { args: ['-h'], status: 0, stdout: 'usage', stderr: '' },
  { args: ['--help'], status: 0, stdout: 'usage', stderr: '' },
  { args: ['dev'], status: 1, stdout: 'usage', stderr: '' },
  { args: ['dev', 'pull'], status: 1, stdout: 'usage', stderr: '' },
  { args: ['Login'], status: 1, stdout: 'usage', stderr: '未知命令: Login\n\n' },
  { args: [''], status: 1, stdout: 'usage', stderr: '未知命令: \n\n' },
];
for (const c of cases) {
  test(`qm ${JSON.stringify(c.args)} exits ${c.status}`, async () => {
    const r = await runQm(c.args, { home });
    assert.equal(r.status, c.status);
    assert.equal(r.stdout, usage);
    assert.equal(r.stderr, c.stderr);
  });
}

test('whoami without a configuration file', async () => {
  const r = await runQm(['whoami', 'extra'], { home: await tempDir() });
  assert.deepEqual([r.status, r.stdout, r.stderr], [0, 'device= user= logged_in=false\n', '']);
});

test('whoami with a device but no token is not logged in', async () => {
  const h = await tempDir();
  await mkdir(path.join(h, '.quillmar'));
  await writeFile(path.join(h, '.quillmar', 'config.json'), '{"device":"http://d:8080","user":"u","token":""}');
  const r = await runQm(['whoami'], { home: h });
  assert.equal(r.stdout, 'device=http://d:8080 user=u logged_in=false\n');
});

test('a bad flag prints the error and the flag set usage on stderr and exits 2', async () => {
  const r = await runQm(['login', '--nope'], { home });
  assert.equal(r.status, 2);
  assert.equal(r.stdout, '');
  assert.match(r.stderr, /^flag provided but not defined: -nope\nUsage of login:\n/);
  assert.match(r.stderr, /-device string/);
});

const flagCases = [
  { args: ['logs', 'x', '--lines', 'abc'], status: 2, stderr: /invalid value "abc" for flag -lines/ },
  { args: ['login', '--device'], status: 2, stderr: /flag needs an argument: -device/ },
  { args: ['appmgr', '--force=maybe'], status: 2, stderr: /invalid boolean value "maybe" for -force/ },
  { args: ['init', '---slug', 'x'], status: 2, stderr: /bad flag syntax: ---slug/ },
  { args: ['init', '-help'], status: 0, stderr: /^Usage of init:\n/ },
  { args: ['appmgr', '--h'], status: 0, stderr: /^Usage of appmgr:\n/ },
];
for (const c of flagCases) {
  test(`flags: qm ${c.args.join(' ')}`, async () => {
    const r = await runQm(c.args, { home });
    assert.equal(r.status, c.status);
    assert.equal(r.stdout, '');
    assert.match(r.stderr, c.stderr);
  });
}

test('status without a slug prints its usage line even when nobody is logged in', async () => {
  const r = await runQm(['status'], { home: await tempDir() });
  assert.deepEqual([r.status, r.stderr], [1, '✗ 用法: qm status <slug>\n']);
});

test('device commands need a login', async () => {
  for (const args of [['status', 'a'], ['logs', 'a']]) {
    const r = await runQm(args, { home: await tempDir() });
    assert.deepEqual([r.status, r.stdout, r.stderr], [1, '', '✗ 未登录,请先 qm login\n']);
  }
});
