// qm init and qm appmgr: the files written, byte for byte, and what they refuse.
import assert from 'node:assert/strict';
import { mkdir, readFile, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { runQm, tempDir } from './support/qm.mjs';

const appmgr = (slug, platform = '') =>
  `{\n  "slug": "${slug}",\n  "version": "0.1.0",\n  "runtime": "go",\n  "arch": "arm64",\n` +
  `  "run": "./server",\n  "port_env": "PORT",\n  "health": "/healthz",\n  "platform": "${platform}"\n}\n`;

test('init writes the app folder exactly', async () => {
  const home = await tempDir();
  const name = 'Say "hi" <b>&中文';
  const r = await runQm(['init', '--slug', 'my-app', '--name', name, '--platform', 'douyin'], { home });
  assert.equal(r.status, 0, r.stderr);
  assert.equal(
    r.stdout,
    '✓ 已生成 my-app/(appmgr.json, app.json, backend/{go.mod,main.go})\n' +
      '  下一步:cd my-app 改代码 → qm dev push(本地跑) → qm publish(上架)\n',
  );
  const dir = path.join(home, 'my-app');
  assert.equal(await readFile(path.join(dir, 'appmgr.json'), 'utf8'), appmgr('my-app', 'douyin'));
  const escaped = 'Say \\"hi\\" \\u003cb\\u003e\\u0026中文';
  const appJson = await readFile(path.join(dir, 'app.json'), 'utf8');
  assert.equal(
    appJson,
    '{\n  "kind": "app",\n  "identifier": "my-app",\n' +
      `  "name": "${escaped}",\n  "description": "${escaped} —— qm init 生成的自包含应用",\n` +
      '  "icon": "🧩",\n  "version": "0.1.0",\n  "manifest": {\n    "platform": "douyin",\n' +
      '    "entry_url": "/app/my-app/",\n    "capabilities": []\n  }\n}\n',
  );
  assert.equal(JSON.parse(appJson).name, name);
  assert.equal(await readFile(path.join(dir, 'backend', 'go.mod'), 'utf8'), 'module my-app-app\n\ngo 1.22\n');
  const mainGo = await readFile(path.join(dir, 'backend', 'main.go'), 'utf8');
  assert.ok(mainGo.includes('const appName = "Say \\"hi\\" <b>&中文"\n'));
  assert.ok(mainGo.includes('os.Getenv("PORT")') && mainGo.includes('"/healthz"') && mainGo.includes('"/cap/hello"'));
  assert.ok(mainGo.includes('"<h1>"+appName+"</h1><p>自包含应用运行中。</p>"'));
  for (const [file, mode] of [['', 0o755], ['backend', 0o755], ['app.json', 0o644], ['backend/main.go', 0o644]])
    assert.equal((await stat(path.join(dir, file))).mode & 0o777, mode, file);
});

test('init twice skips all four files and changes nothing', async () => {
  const home = await tempDir();
  await runQm(['init', '--slug', 'a', '--name', '  '], { home });
  const appJson = path.join(home, 'a', 'app.json');
  assert.equal(JSON.parse(await readFile(appJson, 'utf8')).name, 'a');
  await writeFile(appJson, 'mine');
  const r = await runQm(['init', '--slug', 'a', '--name', 'Other'], { home });
  assert.equal(r.status, 0);
  assert.equal(
    r.stdout,
    '  跳过已存在 a/appmgr.json\n  跳过已存在 a/app.json\n  跳过已存在 a/backend/go.mod\n  跳过已存在 a/backend/main.go\n' +
      '✓ 已生成 a/(appmgr.json, app.json, backend/{go.mod,main.go})\n' +
      '  下一步:cd a 改代码 → qm dev push(本地跑) → qm publish(上架)\n',
  );
  assert.equal(await readFile(appJson, 'utf8'), 'mine');
});

for (const slug of ['', 'My-App', 'my_app', '中文', 'a'.repeat(65), '../x']) {
  test(`init refuses the slug ${JSON.stringify(slug.slice(0, 10))}`, async () => {
    const r = await runQm(['init', '--slug', slug], { home: await tempDir() });
    assert.deepEqual([r.status, r.stderr], [1, '✗ 需要合法 --slug(仅小写字母/数字/连字符)\n']);
  });
}

test('appmgr takes the slug from the folder name, and refuses an invalid one', async () => {
  const home = await tempDir();
  await mkdir(path.join(home, 'MyApp'));
  const bad = await runQm(['appmgr'], { home, cwd: path.join(home, 'MyApp') });
  assert.deepEqual([bad.status, bad.stderr], [1, '✗ slug 非法(仅小写字母/数字/连字符): "MyApp";用 --slug 指定\n']);
  const root = await runQm(['appmgr', '--dir', '/'], { home });
  assert.equal(root.stderr, '✗ slug 非法(仅小写字母/数字/连字符): "/";用 --slug 指定\n');

  const here = await runQm(['appmgr', '--slug', ' good ', '--platform', 'p'], { home, cwd: path.join(home, 'MyApp') });
  assert.equal(here.stdout, '✓ 已生成 appmgr.json(slug=good)\n  下一步:核对 version/runtime/arch/run/port_env → qm dev push\n');
  assert.equal(await readFile(path.join(home, 'MyApp', 'appmgr.json'), 'utf8'), appmgr('good', 'p'));
});

test('appmgr with a trailing slash, a new folder, and --force', async () => {
  const home = await tempDir();
  const first = await runQm(['appmgr', '--dir', 'new-dir/'], { home });
  assert.equal(first.status, 0, first.stderr);
  assert.equal(first.stdout.split('\n')[0], '✓ 已生成 new-dir/appmgr.json(slug=new-dir)');
  const again = await runQm(['appmgr', '--dir', 'new-dir', '--slug', 'other'], { home });
  assert.deepEqual([again.status, again.stderr], [1, '✗ appmgr.json 已存在;要覆盖加 --force\n']);
  const forced = await runQm(['appmgr', '--dir', './new-dir/', '--slug', 'other', '--force'], { home });
  assert.equal(forced.status, 0, forced.stderr);
  assert.equal(await readFile(path.join(home, 'new-dir', 'appmgr.json'), 'utf8'), appmgr('other'));
});
