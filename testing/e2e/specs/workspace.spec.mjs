// The composer's workspace menu in Chromium: with a stand-in host answering the folder commands
// from an in-page folder, create, sync and delete a workspace; `.git` never travels; an emptied
// PC folder deletes nothing; a plain browser skips.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { waitFor } from '../harness.mjs';
import { installHostDouble } from '../host-double.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });
const ROOT = '/home/me/proj';
const SESSION = { id: 'session-designer', agent_id: 'image-designer', title: '图片设计师' };

/** The PC folder as an in-page map the host's folder commands read and write. */
function installPcFolder(context, files) {
  return context.addInitScript(
    ({ root, seed }) => {
      if (window !== window.top) return;
      const pc = new Map(Object.entries(seed).map(([path, text]) => [path, text === '/' ? 'dir' : { bytes: [...new TextEncoder().encode(text)], mtime: 1000 }]));
      const inside = (args) => {
        if (args.root !== root) throw '不在选择的目录里';
        return args.path;
      };
      window.__pcFolder = pc;
      window.__hostDoubleHandlers = {
        pick_directory: () => root,
        // the stand-in reports .git too: the page must leave it out on its own
        local_scan: (args) => (inside({ ...args, path: '' }), [...pc].map(([path, item]) => (item === 'dir' ? { path, is_dir: true, size: 0, mtime: 0 } : { path, is_dir: false, size: item.bytes.length, mtime: item.mtime }))),
        local_read: (args) => pc.get(inside(args)).bytes,
        local_write: (args) => void pc.set(inside(args), { bytes: args.data, mtime: Date.now() }),
        local_mkdir: (args) => void pc.set(inside(args), 'dir'),
        local_delete: (args) => void pc.delete(inside(args)),
      };
    },
    { root: ROOT, seed: files },
  );
}

async function openChat(h, beforeLoad) {
  h.fake.state.ui = { ...defaultUiData(), sessions: [SESSION], topics: [{ id: 'topic-d', session_id: SESSION.id, title: '海报' }] };
  const { page } = await h.open({ beforeLoad });
  await visible(page, '[data-testid="sidebar"]');
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
  await visible(page, '[data-testid="chat-screen"]');
  return page;
}

async function alertSays(page, title) {
  const dialog = page.locator('[role="dialog"]', { hasText: title });
  await dialog.waitFor({ state: 'visible', timeout: 10000 });
  const text = await dialog.innerText();
  await dialog.locator('button:has-text("确定")').click();
  return text;
}

const deviceFolder = (h) => h.fake.state.workspaces?.folders['ws-1'] ?? {};
const b64 = (text) => Buffer.from(text).toString('base64');

export const tests = [
  {
    name: 'workspace: create from a PC folder, sync both ways, hold back deletions of an emptied folder, delete the mapping',
    async run(h) {
      const page = await openChat(h, async ({ context }) => {
        await installHostDouble(context);
        await installPcFolder(context, { 'a.txt': 'A', '.git': '/', '.git/config': '[core]' });
      });
      await page.locator('[data-testid="workspace-trigger"]').click();
      await page.locator('button:has-text("选择本地目录")').click();
      await waitFor(() => h.fake.requests().some((r) => r.path === '/api/workspaces/ws-1/synced'), { what: 'the first sync' });
      const workspace = h.fake.state.workspaces.list[0];
      assert.equal(workspace.local_path, ROOT);
      assert.equal(workspace.sync_mode, 'two-way');
      assert.equal(workspace.delete_sync, true);
      assert.deepEqual(Object.keys(deviceFolder(h)), ['a.txt']);
      await visible(page, '[data-testid="workspace-trigger"]:has-text("proj")');

      deviceFolder(h)['b.txt'] = { data_b64: b64('B'), mtime: 1000 };
      await page.locator('[data-testid="workspace-row"] button:has-text("同步")').click();
      // a.txt may come back too: the device stamps its copy with the time of the upload
      assert.match(await alertSays(page, '同步完成'), /上传 0，下载 [12]，删除 0$/m);
      assert.equal(await page.evaluate(() => new TextDecoder().decode(Uint8Array.from(window.__pcFolder.get('b.txt').bytes))), 'B');

      await page.evaluate(() => window.__pcFolder.clear());
      await page.locator('[data-testid="workspace-trigger"]').click();
      await page.locator('[data-testid="workspace-row"] button:has-text("同步")').click();
      assert.match(await alertSays(page, '同步完成'), /上传 0，下载 0，删除 0；已跳过删除：本地目录为空/);
      assert.deepEqual(Object.keys(deviceFolder(h)).sort(), ['a.txt', 'b.txt']);
      assert.equal(await page.evaluate(() => window.__pcFolder.size), 0);

      await page.locator('[data-testid="workspace-trigger"]').click();
      await page.locator('[data-testid="workspace-row"] button:has-text("删除")').click();
      await page.locator('[role="dialog"] button:has-text("删除映射")').click();
      await waitFor(() => h.fake.state.workspaces.list.length === 0, { what: 'the mapping removed' });
      await visible(page, '[data-testid="workspace-trigger"]:has-text("点击设置工作目录")');
    },
  },
  {
    name: 'workspace: a plain browser skips the sync',
    async run(h) {
      const page = await openChat(h);
      h.fake.state.workspaces = { list: [{ id: 'ws-1', name: '素材', local_path: ROOT, nas_path: '/nas/x', enabled: true }], folders: {} };
      await page.locator('[data-testid="workspace-trigger"]').click();
      await page.locator('[data-testid="workspace-row"] button:has-text("同步")').click();
      assert.match(await alertSays(page, '同步完成'), /非桌面客户端，跳过本地目录同步/);
      assert.equal(h.fake.requests().some((r) => r.path.startsWith('/api/workspaces/ws-1/')), false);
    },
  },
];
