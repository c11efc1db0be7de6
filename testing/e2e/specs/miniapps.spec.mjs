// The three mini-apps in Chromium, framed from the interface's own files and driven through their
// pages: the sample's accounts, reelbox's account limit and its publishing states.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultAppsData, scenarioApps, scenarioFiles } from '@quillmar/fake-device/services/apps.js';
import { filesData } from '@quillmar/fake-device/services/files.js';
import { waitFor } from '../harness.mjs';

const visible = (locator) => locator.first().waitFor({ state: 'visible', timeout: 10000 });

function useApps(h, apps = {}) {
  h.fake.state.ui = { ...defaultUiData(), installedApps: scenarioApps() };
  h.fake.state.appsArea = { ...defaultAppsData(), ...apps };
  // the device's file library, which reelbox reads its media from
  filesData(h.fake.state).list.push(...scenarioFiles());
}

async function openMiniApp(page, name, folder) {
  await visible(page.locator('[data-testid="main-layout"]'));
  await page.locator('[data-nav="apps"]').click();
  await page.getByRole('button', { name: `打开${name}` }).click();
  await visible(page.locator('[data-testid="app-frame"]'));
  assert.match(await page.locator('[data-testid="app-frame"]').getAttribute('src'), new RegExp(`^/apps/${folder}/index\\.html$`));
  return page.frameLocator('[data-testid="app-frame"]');
}

const invokes = (h, capability) =>
  h.fake.requests().filter((r) => r.path.endsWith('/api/connectors/invoke') && JSON.parse(r.body).capability === capability);

export const tests = [
  {
    name: 'miniapps: the sample lists, binds and calls through the bridge',
    async run(h) {
      useApps(h);
      const { page } = await h.open();
      const frame = await openMiniApp(page, '示例应用', 'sample');
      await visible(frame.getByText('还没有绑定账号，点上方「扫码绑定」'));
      await frame.getByRole('button', { name: '扫码绑定' }).click();
      await page.getByRole('button', { name: '模拟扫码完成（骨架）' }).click();
      await visible(frame.getByText('示例账号'));
      await frame.getByRole('button', { name: '调用' }).click();
      await visible(frame.getByText('请先勾选至少一个账号'));
      await frame.getByRole('checkbox').first().check();
      await frame.getByRole('button', { name: '调用' }).click();
      await visible(frame.getByText('"msg": "你好"'));
      await frame.getByRole('button', { name: '读取' }).click();
      await visible(frame.getByText('（未找到 greeting）'));
      await frame.getByRole('button', { name: '保存' }).click();
      await visible(frame.getByText('已保存: greeting'));
      await frame.getByRole('button', { name: '读取' }).click();
      await visible(frame.getByText('greeting = hello'));
      assert.deepEqual(h.fake.state.appsArea.connections.filter((c) => c.app_id === 'sample').map((c) => c.name), ['示例账号']);
    },
  },
  {
    name: 'miniapps: myapp calls its own capability and keeps state in the key-value bridge',
    async run(h) {
      useApps(h);
      h.fake.state.appsArea.connections.push({ id: 'c8', platform: 'test', name: '模板账号', app_id: 'myapp', status: 'active' });
      const { page } = await h.open();
      const frame = await openMiniApp(page, '我的应用模板', 'myapp');
      await visible(frame.getByText('模板账号'));
      await frame.getByRole('button', { name: '刷新' }).click();
      await frame.getByRole('checkbox').first().check();
      await frame.getByRole('button', { name: '调用' }).click();
      await visible(frame.getByText('"text": "你好"'));
      assert.deepEqual(JSON.parse(invokes(h, 'myecho')[0].body), { capability: 'myecho', params: { text: '你好' }, account_ids: ['c8'], app_id: 'myapp' });
      await frame.getByRole('button', { name: '读取' }).click();
      await visible(frame.getByText('（未找到）'));
    },
  },
  {
    name: 'miniapps: reelbox refuses a sixth account and an error object shows its message',
    async run(h) {
      useApps(h);
      const { page } = await h.open();
      const frame = await openMiniApp(page, 'reelbox', 'reelbox');
      const add = frame.getByRole('button', { name: '添加抖音账号' });
      for (let n = 1; n <= 5; n++) {
        await add.click();
        await visible(frame.getByText(`共 ${n} / 5 个账号`));
      }
      await visible(frame.getByRole('button', { name: '最多 5 个账号' }));
      assert.equal(await frame.getByRole('button', { name: '最多 5 个账号' }).isDisabled(), true);
      assert.equal(h.fake.state.appsArea.connections.filter((c) => c.platform === 'douyin').length, 5);
      await frame.getByRole('checkbox', { name: '选择 抖音账号1' }).check();
      h.fake.script({ method: 'POST', path: '/api/connectors/invoke', reply: { status: 500, json: { error: { message: '远程浏览器不可用', code: 'down' } } } });
      await frame.getByRole('button', { name: '池状态' }).click();
      await visible(frame.getByText('远程浏览器不可用'));
      assert.equal(await frame.getByText('[object Object]').count(), 0);
    },
  },
  {
    name: 'miniapps: a reelbox publish that times out keeps its job id and polls to a success with an id',
    async run(h) {
      useApps(h, { publishPolls: 3 });
      const { page } = await h.open({ clock: true });
      const frame = await openMiniApp(page, 'reelbox', 'reelbox');
      await frame.getByRole('button', { name: '添加抖音账号' }).click();
      await visible(frame.getByText('共 1 / 5 个账号'));
      await frame.getByRole('button', { name: '发布', exact: true }).click();
      await frame.getByRole('button', { name: '读取素材库' }).click();
      await visible(frame.getByText('素材 2 个'));
      await frame.locator('#media-asset').selectOption({ label: 'b.mp4' });
      await frame.locator('#pub-title').fill('新作品');
      await frame.getByRole('button', { name: '发布作品' }).click();
      await visible(frame.getByText(/当前发布 jobId：np-douyin-publish-video-client-\d{14}-[0-9a-f]{8}/));
      await waitFor(() => invokes(h, 'douyin.publish.video').length === 1, { what: 'publish call' });
      const jobId = JSON.parse(invokes(h, 'douyin.publish.video')[0].body).params.jobId;
      await page.clock.fastForward(391_000);
      await visible(frame.getByText('发布中，等待最终作品结果'));
      const saved = await waitFor(() => h.fake.state.appsArea.kv.reelbox?.['reelbox.state.v1'], { what: 'saved job id' });
      assert.equal(JSON.parse(saved).lastJobId, jobId);
      // the first status says "published" without an id or link: not yet a success
      h.fake.script({ method: 'POST', path: '/api/connectors/invoke', reply: { json: { result: { status: 'published' } } } });
      for (let poll = 1; poll <= 3; poll++) {
        await page.clock.fastForward(5_000);
        await waitFor(() => invokes(h, 'douyin.publish.status').length >= poll, { what: `status poll ${poll}` });
        if (poll === 1) {
          await visible(frame.getByText('发布中，等待最终作品结果'));
          assert.equal(await frame.getByText('发布成功').count(), 0);
        }
      }
      await visible(frame.getByText('发布成功'));
      await visible(frame.getByText('"workId": "v-123"'));
      assert.ok(invokes(h, 'douyin.publish.status').every((r) => JSON.parse(r.body).params.jobId === jobId));
    },
  },
];
