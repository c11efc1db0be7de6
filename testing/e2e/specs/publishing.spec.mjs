// Package uploads in Chromium: the project editor puts an app package into the fake object storage
// and registers it; storage refusals and a storage without CORS; a desktop drop through the host.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { gzipSync } from 'node:zlib';
import { strToU8, unzipSync, zipSync } from 'fflate';
import { waitFor } from '../harness.mjs';
import { hostCalls, installHostDouble } from '../host-double.mjs';
import { openCentre, openProjectEditor, openWizard, requests, useDev, visible } from '../marketKit.mjs';

const PACKAGE = gzipSync(Buffer.from('app.json and a server, packed'));

async function openAppEditor(page) {
  await openProjectEditor(page, 2);
  return page.locator('[data-testid="package-uploader"]');
}

async function choosePackage(uploader) {
  await uploader.locator('input[type="file"]').setInputFiles({ name: 'pkg.tar.gz', mimeType: 'application/gzip', buffer: PACKAGE });
  await uploader.getByLabel('版本号').fill('0.1.0');
}

const versionPosts = (h) => requests(h, 'POST', '/api/v1/market/dev/items/2/app/versions');

export const tests = [
  {
    name: 'uploads: the package goes to storage with the returned type and is registered with the checksum Node computes',
    async run(h) {
      useDev(h);
      const { page } = await h.open();
      const uploader = await openAppEditor(page);
      await choosePackage(uploader);
      await uploader.getByRole('button', { name: '上传并登记版本' }).click();
      await visible(page.getByText('版本 0.1.0 (any) 已登记，可提交审核。'));
      const stored = Object.values(h.fake.state.oss)[0];
      assert.equal(stored.contentType, 'application/x-gzip');
      assert.deepEqual(Buffer.from(stored.bytes), PACKAGE);
      const body = JSON.parse(versionPosts(h)[0].body);
      assert.deepEqual(body, {
        version: '0.1.0',
        arch: 'any',
        package_url: body.package_url,
        sha256: createHash('sha256').update(PACKAGE).digest('hex'),
        size: PACKAGE.length,
        revision: 1,
      });
      assert.match(body.package_url, /\/oss\/my-app-0\.1\.0-any\.tar\.gz$/);
      // the reply's revision is what the next registration sends
      await choosePackage(uploader);
      await uploader.getByLabel('架构').selectOption('arm64');
      await uploader.getByRole('button', { name: '上传并登记版本' }).click();
      await visible(page.getByText('版本 0.1.0 (arm64) 已登记，可提交审核。'));
      assert.equal(JSON.parse(versionPosts(h)[1].body).revision, 2);
    },
  },
  {
    name: 'uploads: storage refusing with 403 and storage without CORS give their texts and register nothing',
    async run(h) {
      for (const [state, text] of [
        [{ ossForbidden: true }, '上传 OSS 失败：HTTP 403'],
        [{ ossWithoutCors: true }, '上传 OSS 失败：网络错误（检查桶 CORS）'],
      ]) {
        useDev(h);
        Object.assign(h.fake.state, { ossForbidden: false, ossWithoutCors: false, ...state });
        const { page } = await h.open();
        const uploader = await openAppEditor(page);
        await choosePackage(uploader);
        await uploader.getByRole('button', { name: '上传并登记版本' }).click();
        await visible(page.locator('[data-testid="dialog"]').getByText(text));
        assert.equal(versionPosts(h).length, 0);
        await page.context().close();
      }
    },
  },
  {
    name: 'uploads: a desktop drop on the zone is read through the host',
    async run(h) {
      useDev(h);
      const { page } = await h.open({
        beforeLoad: ({ context }) =>
          installHostDouble(context, {
            commands: { 'plugin:window|is_maximized': false, read_dropped_file: [...PACKAGE] },
          }),
      });
      const uploader = await openAppEditor(page);
      await waitFor(() => page.evaluate(() => window.__hostDouble.listeners.some((l) => l.event === 'drag://drop')), { what: 'drop listener' });
      const box = await uploader.getByTestId('package-zone').boundingBox();
      const ratio = await page.evaluate(() => window.devicePixelRatio);
      await page.evaluate(
        ([position]) => window.__hostDouble.emit('drag://drop', { paths: ['/home/dev/build/dist/pkg.tar.gz'], position }),
        [{ x: (box.x + box.width / 2) * ratio, y: (box.y + box.height / 2) * ratio }],
      );
      await visible(uploader.getByText('pkg.tar.gz'));
      const reads = await hostCalls(page, 'read_dropped_file');
      assert.deepEqual(reads.map((c) => c.args), [{ path: '/home/dev/build/dist/pkg.tar.gz' }]);
    },
  },
];

const expertZip = (files) => zipSync(Object.fromEntries(Object.entries(files).map(([name, text]) => [name, strToU8(text)])));

async function openAssistantEditor(page) {
  await openProjectEditor(page, 3);
  return page.locator('[data-testid="expert-reimport"]');
}

const expertPosts = (h) => h.fake.requests().filter((r) => r.method === 'POST' && r.path.startsWith('/api/v1/market/dev/items/3/expert/'));

tests.push(
  {
    name: 'uploads: an expert zip without SKILL.md is refused before any upload',
    async run(h) {
      useDev(h);
      const { page } = await h.open();
      const reimport = await openAssistantEditor(page);
      await reimport.locator('input[type="file"]').setInputFiles({ name: 'pro.zip', mimeType: 'application/zip', buffer: Buffer.from(expertZip({ 'pro/agents/a.md': '你是专家' })) });
      await visible(page.locator('[data-testid="dialog"]').getByText('· skills/<技能>/SKILL.md（至少一个内置技能）'));
      assert.equal(expertPosts(h).length, 0);
    },
  },
  {
    name: 'uploads: an expert zip in a top folder uploads without its dangerous entries and warns of its hooks',
    async run(h) {
      useDev(h);
      const { page } = await h.open();
      const reimport = await openAssistantEditor(page);
      const hooks = { hooks: { SessionStart: [{ hooks: [{ command: 'a' }, { command: 'b' }] }], PreToolUse: [{ hooks: [{ command: 'c' }] }] } };
      const zip = expertZip({
        'pro/agents/a.md': '---\nname: 专家\n---\n你是专家',
        'pro/skills/s/SKILL.md': '# s',
        'pro/hooks/hooks.json': JSON.stringify(hooks),
        'pro/.git/config': 'secret',
        '../evil.sh': 'rm -rf /',
        'C:/boot.ini': 'x',
      });
      await reimport.locator('input[type="file"]').setInputFiles({ name: 'pro.zip', mimeType: 'application/zip', buffer: Buffer.from(zip) });
      await visible(page.getByText(/检测到内置 hooks（SessionStart、PreToolUse;共 3 条命令）/));
      const stored = h.fake.state.oss['/oss/writer-expert.zip'];
      assert.deepEqual(Object.keys(unzipSync(new Uint8Array(stored.bytes))).sort(), ['agents/a.md', 'hooks/hooks.json', 'skills/s/SKILL.md']);
      const registered = JSON.parse(expertPosts(h).find((r) => r.path.endsWith('/skills-package')).body);
      assert.equal(registered.sha256, createHash('sha256').update(stored.bytes).digest('hex'));
      assert.equal(registered.revision, 2);
      const payload = JSON.parse(await page.locator('[data-testid="project-editor"] textarea').inputValue());
      assert.equal(payload.systemRole, '你是专家');
      assert.equal(payload.skills_package.sha256, registered.sha256);
    },
  },
  {
    name: 'projects: leaving the editor with unsaved changes asks first',
    async run(h) {
      useDev(h);
      const { page } = await h.open();
      await openAssistantEditor(page);
      const editor = page.locator('[data-testid="project-editor"]');
      await editor.locator('input').nth(1).fill('改过的名字');
      await page.locator('[data-nav="files"]').click();
      const dialog = page.locator('[data-testid="dialog"]');
      await visible(dialog.getByText('放弃未保存的修改？'));
      await dialog.getByRole('button', { name: '继续编辑' }).click();
      await visible(editor);
      await page.locator('[data-nav="files"]').click();
      await dialog.getByRole('button', { name: '放弃并离开' }).click();
      await visible(page.locator('[data-screen="files"]'));
    },
  },
);

tests.push(
  {
    name: 'projects: a maintainer sees no delete, offline or member controls',
    async run(h) {
      useDev(h);
      const { page } = await h.open();
      await openCentre(page, '我的项目');
      const shared = page.locator('[data-testid="dev-project"][data-id="4"]');
      await visible(shared.getByText('协作成员 1 人'));
      assert.equal(await shared.getByRole('button', { name: '删除' }).count(), 0);
      await shared.getByRole('button', { name: '详情' }).click();
      const detail = page.locator('[data-testid="project-detail"]');
      await visible(detail.getByRole('button', { name: '编辑' }));
      assert.equal(await detail.getByRole('button', { name: '下架' }).count(), 0);
      await detail.getByRole('tab', { name: '协作成员（1）' }).click();
      await visible(detail.getByText('协作成员 1 名，含负责人共 2 人。'));
      await visible(detail.getByText('@acme-owner'));
      assert.equal(await detail.getByRole('button', { name: '添加成员' }).count(), 0);
      assert.equal(await detail.getByRole('button', { name: '移除成员' }).count(), 0);
      await visible(detail.getByRole('button', { name: '退出项目' }));
    },
  },
  {
    name: 'projects: an owner adds a member with the members reply revision; the review history shows',
    async run(h) {
      useDev(h);
      const shared = h.fake.state.homeMarket.dev.items.find((item) => item.id === 4);
      shared.my_role = 'owner';
      delete shared.permissions;
      const { page } = await h.open();
      await openCentre(page, '我的项目');
      await page.locator('[data-testid="dev-project"][data-id="4"]').getByRole('button', { name: '详情' }).click();
      const detail = page.locator('[data-testid="project-detail"]');
      await visible(detail.getByRole('button', { name: '下架' }));
      await detail.getByRole('tab', { name: '协作成员（1）' }).click();
      await detail.getByRole('button', { name: '添加成员' }).click();
      await detail.getByRole('button', { name: '添加', exact: true }).click();
      await visible(page.locator('[data-testid="dialog"]').getByText('请输入已认证开发者的 namespace。'));
      await page.locator('[data-testid="dialog"]').getByRole('button', { name: '确定' }).click();
      await detail.getByLabel('开发者标识').fill('newbie');
      await detail.getByLabel('角色', { exact: true }).selectOption('observer');
      await detail.getByRole('button', { name: '添加', exact: true }).click();
      await visible(detail.getByText('@newbie'));
      const post = requests(h, 'POST', '/api/v1/market/dev/items/4/members')[0];
      assert.deepEqual(JSON.parse(post.body), { namespace: 'newbie', role: 'observer', revision: 10 });

      await detail.getByRole('button', { name: '← 我的项目' }).click();
      await page.locator('[data-testid="dev-project"][data-id="3"]').getByRole('button', { name: '详情' }).click();
      await page.getByRole('tab', { name: '审核记录' }).click();
      await visible(page.getByText('开发者提交审核'));
      await visible(page.getByText('审核员'));
    },
  },
);

tests.push(
  {
    name: 'projects: the wizard checks fields, saves a skill draft once and then updates it',
    async run(h) {
      useDev(h);
      const { page } = await h.open();
      const wizard = await openWizard(page, /^Skill/);
      const fields = wizard.locator('[data-testid="wizard-fields"]');
      await fields.locator('input').first().fill('My Notes_Tool');
      assert.equal(await fields.locator('input').first().inputValue(), 'my-notes-tool');
      await fields.locator('input').nth(1).fill('笔记工具');
      await fields.locator('input[placeholder="https://github.com/acme/tools"]').fill('https://gitlab.com/a/b');
      await wizard.getByRole('button', { name: '下一步：提交 →' }).click();
      const dialog = page.locator('[data-testid="dialog"]');
      await visible(dialog.getByText('请输入有效的 GitHub 或 Gitee 仓库地址。'));
      await dialog.getByRole('button', { name: '确定' }).click();
      await fields.locator('input[placeholder="https://github.com/acme/tools"]').fill('git@gitee.com:acme/notes.git');
      await wizard.getByRole('button', { name: '下一步：提交 →' }).click();
      await visible(wizard.getByText('确定提交吗？'));
      const created = requests(h, 'POST', '/api/v1/market/dev/items');
      assert.equal(created.length, 1);
      assert.deepEqual(JSON.parse(created[0].body), {
        kind: 'skill',
        identifier: 'my-notes-tool',
        name: '笔记工具',
        description: '',
        icon: '',
        tags: [],
        payload: {},
        homepage: 'git@gitee.com:acme/notes.git',
        version: '',
      });
      await wizard.getByRole('button', { name: '返回修改' }).click();
      await wizard.getByRole('button', { name: '下一步：提交 →' }).click();
      await visible(wizard.getByText('确定提交吗？'));
      assert.equal(requests(h, 'POST', '/api/v1/market/dev/items').length, 1);
      assert.equal(requests(h, 'PUT', '/api/v1/market/dev/items/5').length, 1);
      await wizard.getByRole('button', { name: '确认提交审核' }).click();
      await visible(page.locator('[data-testid="dev-project"][data-id="5"]').getByText('审核中'));
    },
  },
  {
    name: 'projects: an app in the wizard can be submitted only after a package version is registered',
    async run(h) {
      useDev(h);
      const { page } = await h.open();
      const wizard = await openWizard(page, /^应用/);
      const fields = wizard.locator('[data-testid="wizard-fields"]');
      await fields.locator('input').first().fill('demo');
      await fields.locator('input').nth(1).fill('演示');
      await visible(wizard.getByTestId('app-json-preview').getByText('"run": "node server.js"'));
      await fields.locator('select').first().selectOption('go');
      await visible(wizard.getByTestId('app-json-preview').getByText('"run": "./server"'));
      await wizard.getByRole('button', { name: '下一步：上传包 →' }).click();
      const confirm = wizard.getByRole('button', { name: '确认提交审核' });
      await visible(wizard.getByText('请先上传并登记应用包，完成后才能提交审核。'));
      assert.equal(await confirm.isDisabled(), true);
      const uploader = wizard.locator('[data-testid="package-uploader"]');
      await choosePackage(uploader);
      await uploader.getByRole('button', { name: '上传并登记版本' }).click();
      await visible(page.getByText('版本 0.1.0 (any) 已登记，可提交审核。'));
      await confirm.click();
      await visible(wizard.getByText('Runtime：go · 入口：/app/demo/'));
    },
  },
);

tests.push({
  name: 'projects: an expert package imported in the wizard uploads once, after the first save',
  async run(h) {
    useDev(h);
    const { page } = await h.open();
    const wizard = await openWizard(page, /^助理/);
    await wizard.getByRole('button', { name: '导入专家包' }).click();
    const zip = expertZip({ 'Data Pro/agents/a.md': '---\nname: 数据专家\n---\n你是数据专家', 'Data Pro/skills/s/SKILL.md': '#', 'Data Pro/skills/t/SKILL.md': '#' });
    await wizard.getByTestId('wizard-expert').locator('input[type="file"]').setInputFiles({ name: 'x.zip', mimeType: 'application/zip', buffer: Buffer.from(zip) });
    await visible(wizard.getByText('已收录 2 个内置技能'));
    const fields = wizard.locator('[data-testid="wizard-fields"]');
    assert.equal(await fields.locator('input').first().inputValue(), 'data-pro');
    assert.equal(await fields.locator('input').nth(1).inputValue(), '数据专家');
    await fields.locator('select').first().selectOption('数据智能');
    await wizard.getByRole('button', { name: '下一步：提交 →' }).click();
    await visible(wizard.getByText('确定提交吗？'));
    const uploads = () => h.fake.requests().filter((r) => r.method === 'POST' && /\/expert\/skills-package$/.test(r.path)).length;
    assert.equal(uploads(), 1);
    await wizard.getByRole('button', { name: '返回修改' }).click();
    await wizard.getByRole('button', { name: '下一步：提交 →' }).click();
    await visible(wizard.getByText('确定提交吗？'));
    assert.equal(uploads(), 1);
    const created = h.fake.state.homeMarket.dev.items.find((item) => item.identifier === 'data-pro');
    assert.equal(JSON.parse(created.payload).skills_package.package_url.endsWith('/oss/data-pro-expert.zip'), true);
  },
});
