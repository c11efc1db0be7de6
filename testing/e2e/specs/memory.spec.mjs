// The memory page in Chromium: the overview, the prompt that hands a draft to the chat, edit failures and the switch.
import assert from 'node:assert/strict';
import { memoryData } from '@quillmar/fake-device/services/memories.js';
import { uiData } from '@quillmar/fake-device/services/ui.js';
import { waitFor } from '../harness.mjs';

async function openMemory(h) {
  const opened = await h.open({ timezoneId: 'America/New_York' });
  await opened.page.locator('[data-testid="main-layout"]').waitFor();
  return opened;
}

// the memory page is reached through the command palette
async function showMemory(page) {
  await page.keyboard.press('Control+k');
  await page.locator('[data-testid="command-palette"]').waitFor();
  await page.keyboard.type('记忆');
  await waitFor(async () => (await page.locator('[cmdk-item]').count()) === 1, { what: 'one entry' });
  await page.keyboard.press('Enter');
  await page.locator('[data-testid="memory-view"]').waitFor();
}

export const tests = [
  {
    name: 'memory: the overview header and the missing-categories prompt ensure the master agent and open the chat',
    async run(h) {
      uiData(h.fake.state).agents = [{ id: 'writer', name: '文案策划' }];
      const { page } = await openMemory(h);
      await showMemory(page);
      await page.locator('[data-testid="memory-overview"]').waitFor();
      assert.equal(await page.locator('[data-testid="memory-headline"]').innerText(), '多聊聊你的店，助理会慢慢记住');
      const gaps = page.locator('[data-testid="memory-gaps"]');
      assert.match(await gaps.innerText(), /助理还不了解你的「身份」「经验」/);
      await gaps.getByRole('button', { name: '去告诉助理' }).click();
      await page.locator('[data-screen="chat"]').waitFor({ state: 'visible' });
      const posts = h.fake.requests().filter((r) => r.method === 'POST');
      assert.ok(posts.some((r) => r.path === '/api/agents/ensure-master'));
      const created = posts.find((r) => r.path === '/api/sessions');
      assert.deepEqual(JSON.parse(created.body), { agent_id: 'boss', title: '我想让你更了解我。请围绕「身份」「经验」问我几个' });
    },
  },
  {
    name: 'memory: an edit refused with 400 shows the server text, a 500 asks to try later',
    async run(h) {
      const { page } = await openMemory(h);
      await showMemory(page);
      await page.getByRole('button', { name: /^偏好/ }).first().click();
      const card = page.locator('[data-testid="memory-card"]').first();
      for (const [status, text] of [
        [400, '内容不能超过 200 字'],
        [500, '请稍后再试'],
      ]) {
        memoryData(h.fake.state).editStatus = status;
        await card.getByRole('button', { name: '改一下' }).click();
        await card.getByLabel('记忆内容').fill('改过的内容');
        await card.getByRole('button', { name: '保存' }).click();
        await page.getByText('没能改好这条').first().waitFor();
        await page.getByText(text).first().waitFor();
        await card.getByRole('button', { name: '取消' }).click();
      }
    },
  },
  {
    name: 'memory: the switch snaps back when the device refuses',
    async run(h) {
      memoryData(h.fake.state).settingsFail = true;
      const { page } = await openMemory(h);
      await showMemory(page);
      const toggle = page.getByRole('switch', { name: '自动记住聊过的事' });
      await waitFor(() => toggle.isChecked(), { what: 'switch on' });
      await toggle.click();
      await waitFor(() => memoryData(h.fake.state).calls.some((call) => call.name === 'settings'), { what: 'settings save' });
      await waitFor(() => toggle.isChecked(), { what: 'switch back on' });
      assert.match(await page.locator('[data-testid="memory-view"]').innerText(), /聊天后会把你的偏好和店里的情况记下来，下次不用再说/);
    },
  },
];
