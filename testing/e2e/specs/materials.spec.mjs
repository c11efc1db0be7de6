// "本次文件" in Chromium under the host double: a file the user attached is listed, and its
// "下载" reads the bytes with the device headers and saves them through the host's save dialog.
import assert from 'node:assert/strict';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { visible } from '../chatKit.mjs';
import { hostCalls, installHostDouble } from '../host-double.mjs';

const SESSION = { id: 'session-designer', agent_id: 'image-designer', title: '图片设计师' };
const TOPIC = { id: 'topic-d', session_id: SESSION.id, title: '海报' };
const SAVED_PATH = '/home/user/Downloads/销量.csv';

function seedAttachment(h, content) {
  const file = addFile(h.fake.state, { name: '销量.csv', mime: 'text/csv', content });
  const attachment = { id: file.id, source: 'upload', kind: 'file', name: '销量.csv', mime: 'text/csv', size: content.length, file_id: file.id };
  h.fake.state.messages.push(
    { id: 'm-user', topic_id: TOPIC.id, thread_id: '', role: 'user', content: [{ type: 'text', text: '看看这份表。' }], created_at: '2026-12-10T02:00:00Z', meta: { attachments: [attachment] } },
    { id: 'm-reply', topic_id: TOPIC.id, thread_id: '', role: 'assistant', content: [{ type: 'text', text: '看过了。' }], created_at: '2026-12-10T02:01:00Z' },
  );
}

export const tests = [
  {
    name: 'materials: an attached file is listed and "下载" saves it through the host, then says "已保存"',
    async run(h) {
      const content = Buffer.from('门店,销量\n北京,1200\n', 'utf8');
      seedAttachment(h, content);
      h.fake.state.ui = { ...defaultUiData(), sessions: [SESSION], topics: [TOPIC] };
      const { page } = await h.open({ beforeLoad: ({ context }) => installHostDouble(context, { commands: { save_as: SAVED_PATH } }) });
      await visible(page, '[data-testid="sidebar"]');
      await page.locator('[data-testid="sidebar-search"]').click();
      await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
      await visible(page, 'text=看过了。');
      await page.getByRole('button', { name: '本次文件,共 1 条' }).click();
      const card = page.locator('[data-testid="material"]');
      await card.locator('text=你上传的').waitFor();
      await card.getByRole('button', { name: '下载' }).click();
      const dialog = page.locator('[role="dialog"]', { hasText: '已保存' });
      await dialog.waitFor({ state: 'visible', timeout: 10000 });
      assert.match(await dialog.innerText(), /文件已保存到:\s*\/home\/user\/Downloads\/销量\.csv/);
      const [call] = await hostCalls(page, 'save_as');
      assert.equal(call.args.name, '销量.csv');
      assert.deepEqual(Buffer.from(call.args.data), content);
    },
  },
];
