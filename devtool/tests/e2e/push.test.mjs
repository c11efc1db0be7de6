// qm dev push: architecture probe, building with the stub toolchain, the local
// copy, the install request and its failures.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdir, readFile, symlink, unlink, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { appmgrJson, runWithStubs, stubLog, writeTree, zigBin } from './support/app.mjs';
import { closedPort, useFake } from './support/fake.mjs';
import { configPath, header, runQm } from './support/qm.mjs';
import { sessionHome } from './support/session.mjs';
import { listTarGz, makeTarGz } from './support/tar.mjs';

const env = useFake();

async function goApp() {
  const home = await sessionHome(env.fake);
  await runQm(['init', '--slug', 'demo', '--name', '演示'], { home });
  return { home, app: path.join(home, 'demo') };
}

test('go app: probe, cross-compile, local copy, multipart install', async () => {
  const { fake } = env;
  const { home, app } = await goApp();
  const r = await runWithStubs(home, ['dev', 'push'], { cwd: app, env: { GOOS: 'windows' } });
  assert.equal(r.status, 0, r.stderr);
  assert.equal(
    r.stdout,
    '• 自动探测到设备架构 arm64,按此编译\n' +
      '• 交叉编译 backend (linux/arm64)…\n' +
      'go stub building\n' +
      '• 已生成本地安装包: dist/demo-arm64.tar.gz\n' +
      `• 上传到 ${fake.url} …\n` +
      '✓ 已装到设备:slug=demo version=0.1.0 port=18080\n' +
      '  查看:qm status demo   /   qm logs demo\n',
  );
  assert.deepEqual(r.leftovers, []);
  const log = await stubLog(home);
  assert.match(log, /^go \[build\] \[-buildvcs=false\] \[-trimpath\] \[-ldflags\] \[-s -w\] \[-o\] \[\/.+\/qm-pkg-[^/]+\/server\] \[\.\]\n/);
  assert.ok(log.includes(`cwd=${path.join(app, 'backend')}\n`));
  assert.ok(log.includes('env GOOS=linux GOARCH=arm64 CGO_ENABLED=0 CC= CXX=\n'));
  assert.ok(log.includes('stdin=empty\n'));

  const [install] = fake.state.installs;
  assert.deepEqual(
    install.parts.map((p) => [p.name, p.filename, p.contentType]),
    [
      ['slug', undefined, undefined],
      ['app_id', undefined, undefined],
      ['name', undefined, undefined],
      ['icon', undefined, undefined],
      ['platform', undefined, undefined],
      ['version', undefined, undefined],
      ['manifest', undefined, undefined],
      ['package', 'demo.tar.gz', 'application/octet-stream'],
    ],
  );
  assert.deepEqual(install.fields, {
    slug: 'demo',
    app_id: 'demo',
    name: '演示',
    icon: '🧩',
    platform: '',
    version: '0.1.0',
    manifest: '{\n    "platform": "",\n    "entry_url": "/app/demo/",\n    "capabilities": []\n  }',
  });
  const req = fake.requests().find((q) => q.path === '/api/apps/dev/install');
  assert.equal(header(req, 'Authorization'), 'Bearer tok-1');
  assert.match(header(req, 'Content-Type'), /^multipart\/form-data; boundary=/);

  const local = await readFile(path.join(app, 'dist', 'demo-arm64.tar.gz'));
  assert.deepEqual(local, install.package);
  const entries = listTarGz(local);
  assert.deepEqual(entries.map((e) => e.name), ['app.json', 'server']);
  for (const e of entries) {
    assert.deepEqual([e.type, e.uid, e.gid, e.uname, e.gname, e.magic, e.version], ['0', 0, 0, '', '', 'ustar\0', '00']);
  }
  assert.equal(entries[1].mode, 0o755);
  assert.equal(entries[1].data.toString(), 'STUB-ELF-arm64');
  assert.equal(
    entries[0].data.toString(),
    '{\n  "arch": "arm64",\n  "health": "/healthz",\n  "platform": "",\n  "port_env": "PORT",\n' +
      '  "run": "./server",\n  "runtime": "go",\n  "slug": "demo",\n  "version": "0.1.0"\n}',
  );
  assert.deepEqual([...local.subarray(0, 10)].slice(0, 8), [0x1f, 0x8b, 8, 0, 0, 0, 0, 0]);
});

test('--arch given: no probe; zig on PATH becomes the cgo compiler but never runs', async () => {
  const { fake } = env;
  const { home, app } = await goApp();
  const r = await runWithStubs(home, ['push', '--arch', 'amd64'], { cwd: app, zig: true });
  assert.equal(r.status, 0, r.stderr);
  assert.ok(!fake.requests().some((q) => q.path === '/api/apps/dev/arch'));
  const zig = path.join(zigBin, 'zig');
  const log = await stubLog(home);
  assert.ok(
    log.includes(`env GOOS=linux GOARCH=amd64 CGO_ENABLED=1 CC=${zig} cc -target x86_64-linux-gnu CXX=${zig} c++ -target x86_64-linux-gnu\n`),
    log,
  );
  assert.ok(!log.includes('ZIG-RAN'));
  const other = await runWithStubs(home, ['push', '--arch=386'], { cwd: app, zig: true });
  assert.equal(other.status, 0, other.stderr);
  assert.ok((await stubLog(home)).includes('GOARCH=386 CGO_ENABLED=0 CC= CXX=\n'));
});

test('a failing probe is silent and amd64 stays', async () => {
  const { fake } = env;
  const { home, app } = await goApp();
  for (const reply of [{ status: 404, body: 'no' }, { json: { arch: 'riscv64' } }]) {
    fake.script({ path: '/api/apps/dev/arch', reply });
    const r = await runWithStubs(home, ['dev', 'push'], { cwd: app });
    assert.equal(r.status, 0, r.stderr);
    assert.ok(r.stdout.startsWith('• 交叉编译 backend (linux/amd64)…\n'), r.stdout);
  }
});

test('frontend: npm runs in the folder with package.json; ambiguity and failures leave no staging folder', async () => {
  const { home, app } = await goApp();
  await writeTree(app, { 'frontend/package.json': '{}' });
  const ok = await runWithStubs(home, ['push', '--arch', 'arm64'], { cwd: app });
  assert.equal(ok.status, 0, ok.stderr);
  assert.ok(ok.stdout.startsWith('• 构建 frontend (npm run build)…\nnpm stub building\n• 交叉编译'), ok.stdout);
  assert.ok((await stubLog(home)).includes(`npm [run] [build]\ncwd=${path.join(app, 'frontend')}\n`));

  await writeTree(app, { 'backend/app/package.json': '{}' });
  const both = await runWithStubs(home, ['push', '--arch', 'arm64'], { cwd: app });
  assert.deepEqual(
    [both.status, both.stderr],
    [1, '✗ 组包失败: frontend build: frontend 布局歧义: 同时存在 backend/app/package.json 和 frontend/package.json\n'],
  );
  assert.deepEqual(both.leftovers, []);
});

test('build failures are wrapped and clean up', async () => {
  const { home, app } = await goApp();
  const failed = await runWithStubs(home, ['push', '--arch', 'arm64'], { cwd: app, env: { QM_STUB_GO_EXIT: '3' } });
  assert.deepEqual([failed.status, failed.stderr], [1, '✗ 组包失败: go build: exit status 3\n']);
  assert.deepEqual(failed.leftovers, []);

  await writeFile(path.join(app, 'appmgr.json'), appmgrJson({ runtime: 'ruby' }));
  const ruby = await runWithStubs(home, ['push', '--arch', 'arm64'], { cwd: app });
  assert.equal(ruby.stderr, '✗ 组包失败: 不支持的 runtime: "ruby"(支持 go / node20 / python312)\n');

  const bare = await sessionHome(env.fake);
  await writeTree(bare, { 'x/appmgr.json': appmgrJson({ slug: 'x' }), 'x/frontend/package.json': '{}' });
  const noBackend = await runWithStubs(bare, ['push', '--arch', 'arm64', '--dir', 'x'], { cwd: bare });
  assert.equal(noBackend.stderr, '✗ 组包失败: go build: 未找到 backend/ 目录(runtime=go 约定后端源在此)\n');
  assert.ok((await stubLog(bare)).startsWith('npm [run] [build]'));
  assert.deepEqual(noBackend.leftovers, []);

  await writeFile(path.join(app, 'appmgr.json'), appmgrJson({ slug: 'Bad_Slug' }));
  const slug = await runWithStubs(home, ['push', '--arch', 'arm64'], { cwd: app });
  assert.equal(slug.stderr, '✗ appmgr.json 的 slug 非法(仅小写字母/数字/连字符): "Bad_Slug"\n');
});

test('node app: dist contents packaged with the skip rules, in walk order, without earlier packages', async () => {
  const { fake } = env;
  const home = await sessionHome(fake);
  const app = path.join(home, 'web');
  await writeTree(app, {
    'appmgr.json': appmgrJson({ slug: 'web', runtime: 'node20', run: 'node index.js', scopes: ['files'] }),
    'app.json': JSON.stringify({ name: 'Web', manifest: { platform: 'p' } }),
    'dist/index.js': 'console.log(1)',
    'dist/app.json': 'root copy is skipped',
    'dist/appmgr.json': 'skipped too',
    'dist/a/b': 'b',
    'dist/a.txt': 'a',
    'dist/a/app.json': 'nested stays',
    'dist/a/.DS_Store': 'x',
    'dist/a/.git/config': 'x',
    'dist/node_modules_cache/x': 'x',
    'dist/node_modules/m/index.js': 'kept',
    'dist/a/dist/x': 'nested dist skipped',
    'dist/中文.txt': 'non-ASCII name',
  });
  const first = await runWithStubs(home, ['push', '--arch', 'amd64'], { cwd: app });
  assert.equal(first.status, 0, first.stderr);
  assert.ok(first.stdout.startsWith('• app.json 缺 manifest.entry_url,已自动补 /app/web/(客户端靠它在 iframe 里加载应用页面)\n• 打包构建产物 dist/ (runtime=node20)…\n• 已生成本地安装包: dist/web-any.tar.gz\n'), first.stdout);
  const second = await runWithStubs(home, ['push', '--arch', 'amd64'], { cwd: app });
  assert.equal(second.status, 0, second.stderr);
  const entries = listTarGz(fake.state.installs[1].package);
  assert.deepEqual(
    entries.map((e) => e.name),
    ['a/app.json', 'a/b', 'a.txt', 'app.json', 'index.js', 'node_modules/m/index.js', '中文.txt'],
  );
  assert.match(entries.find((e) => e.name === 'app.json').data.toString(), /"arch": "any"/);
  assert.equal(fake.state.installs[1].fields.manifest, '{"capabilities":[],"entry_url":"/app/web/","platform":"p"}');
  assert.equal(fake.state.installs[1].fields.platform, 'p');
  assert.equal(fake.state.installs[1].fields.name, 'Web');
});

test('node app without dist packages the app folder; unsafe trees are refused', async () => {
  const { fake } = env;
  const home = await sessionHome(fake);
  const app = path.join(home, 'py');
  await writeTree(app, { 'appmgr.json': appmgrJson({ slug: 'py', runtime: 'python312', dist: 'missing' }), 'main.py': 'x' });
  const plain = await runWithStubs(home, ['push', '--arch', 'amd64'], { cwd: app });
  assert.equal(plain.status, 0, plain.stderr);
  assert.ok(plain.stdout.includes('• 拷贝源码 (runtime=python312;依赖如 node_modules 请先自行 vendored)…\n'));
  assert.equal(fake.state.installs[0].fields.name, 'py');
  assert.deepEqual(listTarGz(fake.state.installs[0].package).map((e) => e.name), ['app.json', 'main.py']);
  // The local copy in dist/ does not make dist/ the content folder of the next push.
  const again = await runWithStubs(home, ['push', '--arch', 'amd64'], { cwd: app });
  assert.equal(again.status, 0, again.stderr);
  assert.deepEqual(listTarGz(fake.state.installs[1].package).map((e) => e.name), ['app.json', 'main.py']);

  await writeFile(path.join(app, 'appmgr.json'), appmgrJson({ slug: 'py', runtime: 'python312', dist: '../..' }));
  const outside = await runWithStubs(home, ['push', '--arch', 'amd64'], { cwd: app });
  assert.match(outside.stderr, /^✗ 组包失败: dist 不在应用目录之内,拒绝打包: \.\.\/\.\.\n$/);

  await writeFile(path.join(app, 'appmgr.json'), appmgrJson({ slug: 'py', runtime: 'python312' }));
  await symlink(configPath(home), path.join(app, 'token-link'));
  const linked = await runWithStubs(home, ['push', '--arch', 'amd64'], { cwd: app });
  assert.equal(linked.stderr, '✗ 组包失败: 拒绝打包符号链接: ./token-link\n');
  assert.deepEqual(linked.leftovers, []);
  await unlink(path.join(app, 'token-link'));

  execFileSync('mkfifo', [path.join(app, 'pipe')]);
  const fifo = await runWithStubs(home, ['push', '--arch', 'amd64'], { cwd: app });
  assert.equal(fifo.stderr, '✗ 组包失败: 拒绝打包特殊文件: ./pipe\n');
  await unlink(path.join(app, 'pipe'));

  await writeFile(path.join(app, 'a\\b'), 'x');
  const backslash = await runWithStubs(home, ['push', '--arch', 'amd64'], { cwd: app });
  assert.equal(backslash.stderr, '✗ 组包失败: 文件名含反斜杠,拒绝打包: ./a\\b\n');
  assert.deepEqual(backslash.leftovers, []);
  assert.equal(fake.state.installs.length, 2);
});

test('prebuilt packages are vetted against appmgr.json', async () => {
  const { fake } = env;
  const { home, app } = await goApp();
  const pkg = (files) => writeFile(path.join(app, 'p.tar.gz'), makeTarGz(files));
  const spec = (fields) => JSON.stringify({ slug: 'demo', version: '0.1.0', arch: 'amd64', ...fields });

  await pkg({ './app.json': spec({}), './server': 'bin' });
  const ok = await runWithStubs(home, ['push', '--arch', 'amd64', '--package', 'p.tar.gz'], { cwd: app });
  assert.equal(ok.status, 0, ok.stderr);
  assert.ok(ok.stdout.startsWith('• 使用已打好的安装包: p.tar.gz\n• 上传到 '), ok.stdout);
  assert.deepEqual(fake.state.installs[0].package, await readFile(path.join(app, 'p.tar.gz')));

  const cases = [
    [{ 'server': 'bin' }, '✗ 安装包不可用: p.tar.gz: 包根目录没有 app.json\n'],
    [{ 'app.json': spec({ version: '0.2.0' }) }, '✗ 安装包不可用: p.tar.gz 内 app.json 是 demo 0.2.0/amd64,本次登记 demo 0.1.0/amd64,请重新打包\n'],
    [{ 'app.json': spec({ arch: 'arm64' }) }, '✗ 安装包不可用: p.tar.gz 内 app.json 是 demo 0.1.0/arm64,本次登记 demo 0.1.0/amd64,请重新打包\n'],
    [{ 'app.json': '{"version":1}' }, /^✗ 安装包不可用: p\.tar\.gz: json: cannot unmarshal number into field version of type string\n$/],
  ];
  for (const [files, expected] of cases) {
    await pkg(files);
    const r = await runWithStubs(home, ['push', '--arch', 'amd64', '--package', 'p.tar.gz'], { cwd: app });
    assert.equal(r.status, 1);
    if (typeof expected === 'string') assert.equal(r.stderr, expected);
    else assert.match(r.stderr, expected);
  }
  await writeFile(path.join(app, 'p.tar.gz'), 'plain text');
  const notGzip = await runWithStubs(home, ['push', '--arch', 'amd64', '--package', 'p.tar.gz'], { cwd: app });
  assert.equal(notGzip.stderr, '✗ 安装包不可用: p.tar.gz: 不是 gzip 包: gzip: invalid header\n');
  assert.equal(fake.state.installs.length, 1);
});

test('install failures and --device for one run', async () => {
  const { fake } = env;
  const { home, app } = await goApp();
  const cases = [
    [{ status: 400, json: { error: ' bad manifest ' } }, '✗ 设备返回 HTTP 400:  bad manifest \n'],
    [{ status: 400, json: { error: '' } }, '✗ 设备返回 HTTP 400: \n'],
    [{ status: 502, body: '\n<html>bad gateway</html>\n' }, '✗ 设备返回 HTTP 502: <html>bad gateway</html>\n'],
    [{ status: 302, redirect: '/api/apps/dev/arch' }, '✗ 设备返回 HTTP 302: \n'],
  ];
  for (const [reply, expected] of cases) {
    fake.script({ method: 'POST', path: '/api/apps/dev/install', reply });
    const r = await runWithStubs(home, ['push', '--arch', 'arm64'], { cwd: app });
    assert.deepEqual([r.status, r.stderr], [1, expected]);
  }
  const before = await readFile(configPath(home));
  const dead = await runWithStubs(home, ['push', '--arch', 'arm64', '--device', `127.0.0.1:${await closedPort()}`], { cwd: app });
  assert.match(dead.stderr, /^✗ 上传失败: POST "http:\/\/127\.0\.0\.1:\d+\/api\/apps\/dev\/install": .+\n$/);
  assert.deepEqual(await readFile(configPath(home)), before);
  const badUrl = await runWithStubs(home, ['push', '--arch', 'arm64', '--device', 'ftp://x'], { cwd: app });
  assert.equal(badUrl.stderr, '✗ 设备地址不可用: unsupported protocol scheme "ftp"\n');
});

test('a missing toolchain is named; relative PATH entries are never searched', async () => {
  const { home, app } = await goApp();
  const backend = path.join(app, 'backend');
  await writeFile(path.join(backend, 'go'), '#!/bin/sh\necho RELATIVE-GO-RAN >&2\n', { mode: 0o755 });
  const r = await runQm(['push', '--arch', 'arm64'], { home, cwd: app, env: { PATH: `.:backend::${path.join(home, 'none')}` } });
  assert.deepEqual([r.status, r.stderr], [1, '✗ 组包失败: go build: exec: "go": executable file not found in $PATH\n']);
});

test('dev push needs a login and an appmgr.json', async () => {
  const { fake } = env;
  const home = await sessionHome(fake, { token: '' });
  const r = await runWithStubs(home, ['dev', 'push'], { cwd: home });
  assert.deepEqual([r.status, r.stderr], [1, '✗ 未登录,请先 qm login\n']);
  const logged = await sessionHome(fake);
  await mkdir(path.join(logged, 'empty'));
  const none = await runWithStubs(logged, ['dev', 'push', '--dir', 'empty'], { cwd: logged });
  assert.match(none.stderr, /^✗ 读 appmgr\.json 失败: open empty\/appmgr\.json: No such file or directory\n$/);
  assert.equal(fake.requests()[0].path, '/api/apps/dev/arch');
});
