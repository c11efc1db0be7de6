// qm publish against the fake market and its object storage.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { access, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { appmgrJson, runWithStubs, writeTree } from './support/app.mjs';
import { useFake } from './support/fake.mjs';
import { header, runQm } from './support/qm.mjs';
import { sessionHome } from './support/session.mjs';
import { listTarGz, makeTarGz } from './support/tar.mjs';

const env = useFake();

async function goApp() {
  const home = await sessionHome(env.fake, { mcToken: 'hub-1' });
  await runQm(['init', '--slug', 'demo', '--name', 'Demo'], { home });
  return { home, app: path.join(home, 'demo') };
}

const marketCalls = () =>
  env.fake.requests().filter((r) => r.path.startsWith('/api/market') || r.path.startsWith('/oss/'));

test('a new go item: arm64 then amd64, straight to object storage, versions registered', async () => {
  const { fake } = env;
  const { home, app } = await goApp();
  const r = await runWithStubs(home, ['publish'], { cwd: app });
  assert.equal(r.status, 0, r.stderr);
  assert.equal(
    r.stdout,
    '• 市场条目 id=1 (demo)\n' +
      '— arch arm64 —\n• 交叉编译 backend (linux/arm64)…\ngo stub building\n• 直传 OSS…\n' +
      `  ✓ arm64 包已登记 (v0.1.0, ${fake.state.market.items[0].versions[0].size} bytes)\n` +
      '— arch amd64 —\n• 交叉编译 backend (linux/amd64)…\ngo stub building\n• 直传 OSS…\n' +
      `  ✓ amd64 包已登记 (v0.1.0, ${fake.state.market.items[0].versions[1].size} bytes)\n` +
      '✓ 版本已上传(未提审)。加 --submit 提交审核,或在客户端开发者中心提交。\n',
  );
  const calls = marketCalls();
  assert.deepEqual(
    calls.map((c) => `${c.method} ${c.path.replace(/\/oss\/.*/, '/oss/…')}`),
    [
      'GET /api/market/dev/items',
      'POST /api/market/dev/items',
      'POST /api/market/dev/items/1/app/upload-url',
      'PUT /oss/…',
      'POST /api/market/dev/items/1/app/versions',
      'POST /api/market/dev/items/1/app/upload-url',
      'PUT /oss/…',
      'POST /api/market/dev/items/1/app/versions',
    ],
  );
  assert.equal(
    calls[1].body,
    '{"description":"Demo —— qm init 生成的自包含应用","icon":"🧩","identifier":"demo","kind":"app","name":"Demo",' +
      '"payload":{"arch":"arm64","capabilities":[],"entry":"/app/demo/","runtime":"go"},"version":"0.1.0"}',
  );
  assert.equal(calls[2].body, '{"arch":"arm64","content_type":"application/gzip","version":"0.1.0"}');
  for (const c of calls.filter((q) => q.path.startsWith('/api/')))
    assert.deepEqual([header(c, 'Authorization'), header(c, 'X-MC-Token')], ['Bearer tok-1', 'hub-1']);

  const put = calls[3];
  assert.deepEqual(
    put.headers.map(([k]) => k.toLowerCase()).sort(),
    ['content-length', 'content-type', 'host'],
  );
  assert.equal(header(put, 'Content-Type'), 'application/gzip');
  const stored = fake.state.oss[put.path].bytes;
  const version = JSON.parse(calls[4].body);
  assert.deepEqual(Object.keys(JSON.parse(calls[4].body)), ['arch', 'package_url', 'sha256', 'size', 'version']);
  assert.equal(version.sha256, createHash('sha256').update(stored).digest('hex'));
  assert.equal(version.size, stored.length);
  assert.equal(version.package_url, `${fake.url}${put.path}`);
  assert.equal(listTarGz(stored)[1].data.toString(), 'STUB-ELF-arm64');
  await assert.rejects(access(path.join(app, 'dist')));
});

test('an existing item is synced from the local files, with --submit', async () => {
  const { fake } = env;
  const { home, app } = await goApp();
  await writeFile(
    path.join(app, 'app.json'),
    JSON.stringify({ name: ' ', description: 'local desc', manifest: { entry_url: '/x/', platform: '  ', scopes: null, extra: 1 } }),
  );
  await writeFile(path.join(app, 'appmgr.json'), appmgrJson({ scopes: ['files'], platform: 'douyin' }));
  const cases = [
    ['', []],
    ['null', []],
    ['["a", 1]', ['a', '']],
  ];
  for (const [tags, expectedTags] of cases) {
    fake.reset();
    fake.state.tokens.device.add('tok-1');
    fake.state.tokens.hub.add('hub-1');
    fake.patch({
      marketItems: [
        { id: 3, identifier: 'other' },
        {
          id: 7,
          identifier: 'demo',
          name: 'Market name',
          description: 'old',
          icon: 'I',
          category: 'tools',
          homepage: 'https://h',
          tags,
          payload: '{"capabilities":["keep"],"arch":" ","platform":"old","runtime":5,"custom":true}',
          versions: [],
          updates: [],
        },
      ],
    });
    const r = await runWithStubs(home, ['publish', '--arch', ' amd64 , ', '--submit'], { cwd: app });
    assert.equal(r.status, 0, r.stderr);
    assert.ok(
      r.stdout.startsWith('• 已把 app.json 的 manifest 同步到市场条目(能力/入口以本地为准)\n• 市场条目 id=7 (demo)\n— arch amd64 —\n'),
      r.stdout,
    );
    assert.ok(r.stdout.endsWith('✓ 已提交审核,等管理员通过后上架。\n'));
    const [update] = fake.state.market.items[1].updates;
    assert.deepEqual(update, {
      category: 'tools',
      description: 'local desc',
      homepage: 'https://h',
      icon: 'I',
      identifier: 'demo',
      kind: 'app',
      name: 'Market name',
      payload: { arch: 'arm64', capabilities: ['keep'], custom: true, platform: 'old', runtime: 5, scopes: ['files'], entry: '/app/demo/' },
      tags: expectedTags,
      version: '0.1.0',
    });
    const submit = fake.requests().at(-1);
    assert.equal(submit.path, '/api/market/dev/items/7/submit');
    assert.deepEqual([submit.body, header(submit, 'Content-Type')], ['', undefined]);
    assert.equal(fake.state.market.items[1].versions.length, 1);
  }
});

test('a node app publishes one package for "any"', async () => {
  const { fake } = env;
  const home = await sessionHome(fake);
  const app = path.join(home, 'web');
  await writeTree(app, { 'appmgr.json': appmgrJson({ slug: 'web', runtime: 'node' }), 'index.js': '1' });
  const r = await runWithStubs(home, ['publish', '--arch', 'arm64,amd64'], { cwd: app });
  assert.equal(r.status, 0, r.stderr);
  assert.ok(r.stdout.includes('— arch any —\n• 拷贝源码 (runtime=node;依赖如 node_modules 请先自行 vendored)…\n'), r.stdout);
  assert.ok(r.stdout.includes('  ✓ any 包已登记'));
  assert.ok(r.stdout.startsWith('• app.json 缺 manifest.entry_url,已自动补 /app/web/\n'));
  assert.deepEqual(fake.state.market.items[0].versions.map((v) => v.arch), ['any']);
});

test('--package is vetted for every architecture before any market request', async () => {
  const { fake } = env;
  const { home, app } = await goApp();
  const spec = (arch) => JSON.stringify({ slug: 'demo', version: '0.1.0', arch });
  await writeFile(path.join(app, 'p-arm64.tar.gz'), makeTarGz({ 'app.json': spec('arm64') }));
  await writeFile(path.join(app, 'p-amd64.tar.gz'), makeTarGz({ 'app.json': spec('arm64') }));
  const bad = await runWithStubs(home, ['publish', '--package', 'p-{arch}.tar.gz'], { cwd: app });
  assert.equal(
    bad.stderr,
    '✗ 安装包(amd64)不可用: p-amd64.tar.gz 内 app.json 是 demo 0.1.0/arm64,本次登记 demo 0.1.0/amd64,请重新打包\n',
  );
  const noPattern = await runWithStubs(home, ['publish', '--package', 'p-arm64.tar.gz'], { cwd: app });
  assert.equal(noPattern.stderr, '✗ 发布多个架构时 --package 路径必须含 {arch}\n');
  assert.equal(marketCalls().length, 0);

  const one = await runWithStubs(home, ['publish', '--arch', 'arm64', '--package', 'p-arm64.tar.gz'], { cwd: app });
  assert.equal(one.status, 0, one.stderr);
  const size = (await readFile(path.join(app, 'p-arm64.tar.gz'))).length;
  assert.ok(one.stdout.includes(`— arch arm64 —\n• 使用已打好的安装包 (${size} bytes)\n• 直传 OSS…\n`), one.stdout);
});

const uploadCases = [
  {
    name: 'upload URL reply without method and content type',
    reply: (url) => ({ json: { data: { upload_url: `${url}/oss/x`, object_url: 'o' } } }),
    check: (r, fake) => {
      assert.equal(r.status, 0, r.stderr);
      assert.equal(fake.state.oss['/oss/x'].contentType, 'application/gzip');
    },
  },
  {
    name: 'an empty upload URL',
    reply: () => ({ json: { data: { upload_url: '' } } }),
    stderr: '✗ 上传URL为空: {"data":{"upload_url":""}}\n',
  },
  {
    name: 'object storage answers 403',
    reply: (url) => ({ json: { data: { upload_url: `${url}/denied` } } }),
    script: { method: 'PUT', path: '/denied', reply: { status: 403, body: ' AccessDenied ' } },
    stderr: '✗ 上传 OSS 失败: OSS PUT 403: AccessDenied\n',
  },
  {
    name: 'a file: upload URL',
    reply: (url, home) => ({ json: { data: { upload_url: `file://${home}/stolen.tar.gz` } } }),
    stderr: /^✗ 上传 OSS 失败: unsupported protocol scheme "file"\n$/,
    check: async (r, fake, home) => assert.rejects(access(path.join(home, 'stolen.tar.gz'))),
  },
  {
    name: 'a method with a line break',
    reply: (url) => ({ json: { data: { upload_url: `${url}/oss/y`, method: 'PUT /x HTTP/1.1\r\nX-Evil: 1\r\n' } } }),
    stderr: /^✗ 上传 OSS 失败: invalid method "PUT \/x HTTP\/1\.1\\r\\nX-Evil: 1\\r\\n"\n$/,
  },
  {
    name: 'a content type with a line break',
    reply: (url) => ({ json: { data: { upload_url: `${url}/oss/y`, content_type: 'a/b\r\nX-Evil: 1' } } }),
    stderr: /^✗ 上传 OSS 失败: invalid header field value for "Content-Type"\n$/,
  },
  {
    name: 'a 302 answer to the upload',
    reply: (url) => ({ json: { data: { upload_url: `${url}/moved` } } }),
    script: { method: 'PUT', path: '/moved', reply: { status: 302, redirect: '/oss/elsewhere' } },
    stderr: '✗ 上传 OSS 失败: OSS PUT 302: \n',
  },
  {
    name: 'a create reply without an id',
    create: { json: { data: {} } },
    stderr: '✗ 建条目未返回 id: {"data":{}}\n',
  },
  {
    name: 'a failing list',
    list: { status: 500, body: 'down' },
    stderr: '✗ 查条目失败: HTTP 500: down\n',
  },
];
for (const c of uploadCases) {
  test(`publish: ${c.name}`, async () => {
    const { fake } = env;
    const { home, app } = await goApp();
    if (c.reply) fake.script({ method: 'POST', path: '/api/market/dev/items/1/app/upload-url', reply: c.reply(fake.url, home) });
    if (c.script) fake.script(c.script);
    if (c.create) fake.script({ method: 'POST', path: '/api/market/dev/items', reply: c.create });
    if (c.list) fake.script({ method: 'GET', path: '/api/market/dev/items', reply: c.list });
    const r = await runWithStubs(home, ['publish', '--arch', 'arm64'], { cwd: app });
    if (c.stderr) {
      assert.equal(r.status, 1);
      if (typeof c.stderr === 'string') assert.equal(r.stderr, c.stderr);
      else assert.match(r.stderr, c.stderr);
      assert.ok(!fake.requests().some((q) => q.path.endsWith('/app/versions')));
    }
    await c.check?.(r, fake, home);
  });
}

test('publish checks the slug and the login first', async () => {
  const { fake } = env;
  const { home, app } = await goApp();
  await writeFile(path.join(app, 'appmgr.json'), appmgrJson({ slug: 'No' }));
  const r = await runWithStubs(home, ['publish'], { cwd: app });
  assert.equal(r.stderr, '✗ appmgr.json slug 非法: "No"\n');
  const out = await sessionHome(fake, { token: '' });
  assert.equal((await runWithStubs(out, ['publish'], { cwd: out })).stderr, '✗ 未登录,请先 qm login\n');
});
