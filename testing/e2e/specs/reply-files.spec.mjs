// Files a finished reply hands over, in Chromium: `file:` references as export buttons that download
// the raw bytes, and a `file` step's download row reading the agent's workspace.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { DESIGNER_SESSION, openChat, visible } from '../chatKit.mjs';

const TOPIC = { id: 'topic-files', session_id: DESIGNER_SESSION.id, title: '文件' };
const WORKSPACE = 'ws-files';

const stored = (id, role, text, extra = {}) => ({
  id,
  topic_id: TOPIC.id,
  thread_id: '',
  role,
  content: [{ type: 'text', text }],
  created_at: `2026-12-10T02:00:0${id.at(-1)}Z`,
  ...extra,
});

const fileStep = (id, result) => ({ id, name: 'file_export', status: 'success', render: 'file', args: { description: '导出' }, result });

const reply = (page) => page.locator('[data-testid="chat-message"][data-role="assistant"]').last();

export const tests = [
  {
    name: 'reply files: references become export buttons whose download is the raw file; a missing record shows nothing',
    async run(h) {
      const pdf = addFile(h.fake.state, { name: '方案.pdf', mime: 'application/pdf', size: 8, content: Buffer.from('%PDF-1.4') });
      h.fake.state.messages.push(stored('m-1', 'user', '导出方案'), stored('m-2', 'assistant', `做好了：file:${pdf.id}，另有 file:gone-1。`));
      const page = await openChat(h, TOPIC);
      const exports = reply(page).locator('[data-file-exports]');
      await visible(page, '[data-file-exports] >> text=导出文件');
      const buttons = exports.locator('button');
      assert.deepEqual(await buttons.allInnerTexts(), ['下载 方案.pdf']);
      const [download] = await Promise.all([page.waitForEvent('download'), buttons.first().click()]);
      assert.equal(download.suggestedFilename(), '方案.pdf');
      assert.equal(readFileSync(await download.path(), 'utf8'), '%PDF-1.4');
    },
  },
  {
    name: 'reply files: a file step downloads from the workspace, and one without a path says its information is incomplete',
    async run(h) {
      h.fake.state.workspaces = {
        list: [{ id: WORKSPACE, name: '工作区', nas_path: `/nas/workspaces/${WORKSPACE}` }],
        folders: { [WORKSPACE]: { 'out/清单.txt': { data_b64: Buffer.from('第一行\n').toString('base64'), mtime: 0 } } },
      };
      const tools = [
        fileStep('f1', { workspace_id: WORKSPACE, path: 'out/清单.txt', name: '清单.txt', size: 1536 }),
        fileStep('f2', { workspace_id: WORKSPACE, name: '残缺.txt' }),
      ];
      h.fake.state.messages.push(stored('m-1', 'user', '给我清单'), stored('m-2', 'assistant', '清单已导出。', { tools }));
      const page = await openChat(h, TOPIC);
      await visible(page, 'text=清单已导出。');
      await reply(page).locator('[data-step-chain] > button[aria-expanded]').click();
      for (const button of await reply(page).locator('[data-step="file_export"] button[aria-expanded]').all()) await button.click();
      const rows = reply(page).locator('[data-file-row]');
      await visible(page, '[data-file-row] >> text=清单.txt');
      assert.match(await rows.first().innerText(), /1\.5 KB/);

      const [download] = await Promise.all([page.waitForEvent('download'), rows.first().locator('button:has-text("下载")').click()]);
      assert.equal(download.suggestedFilename(), '清单.txt');
      assert.equal(readFileSync(await download.path(), 'utf8'), '第一行\n');

      await rows.nth(1).locator('button:has-text("下载")').click();
      const alert = page.locator('[role="alertdialog"], [role="dialog"]').filter({ hasText: '文件信息不完整' });
      await alert.first().waitFor();
      assert.match(await alert.first().innerText(), /下载失败/);
    },
  },
];
