// Artifacts in Chromium: the newest reply's html or svg block runs in the runner origin's frame,
// its inline script included, with no policy violation on the app page.
import assert from 'node:assert/strict';
import { waitFor } from '../harness.mjs';
import { POSTER_TOPIC, openChat, send, visible } from '../chatKit.mjs';

const reply = (input, text) => ({
  match: { input },
  steps: [
    { afterMs: 0, frame: { type: 'heartbeat' } },
    { afterMs: 5, frame: { type: 'assistant.delta', text } },
    { afterMs: 5, frame: { type: 'done', finish: 'stop' } },
  ],
});

export const tests = [
  {
    name: 'artifacts: an unterminated html block runs its inline script in the runner; closing holds until a newer reply',
    async run(h) {
      h.fake.state.chat.scenarios.push(
        reply('做页面', '给你：\n```html\n<p id="out">等待</p><script>document.getElementById("out").textContent = "脚本跑了 " + (6 * 7);</script>'),
        reply('再来', '```svg\n<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle id="dot" cx="20" cy="20" r="10"/></svg>\n```'),
      );
      const page = await openChat(h, POSTER_TOPIC);
      await send(page, '做页面');
      await visible(page, '[data-testid="artifact-panel"]');
      const frame = page.frameLocator('iframe[title="artifact-preview"]');
      await frame.locator('text=脚本跑了 42').waitFor({ timeout: 15000 });
      const flags = await page.locator('iframe[title="artifact-preview"]').getAttribute('sandbox');
      assert.equal(flags, 'allow-scripts allow-pointer-lock allow-modals allow-popups');
      assert.equal(await page.locator('iframe[title="artifact-preview"]').getAttribute('referrerpolicy'), 'no-referrer');
      await page.locator('[data-testid="artifact-panel"] button:has-text("关闭")').click();
      await page.locator('[data-testid="artifact-panel"]').waitFor({ state: 'detached' });
      await send(page, '再来');
      await visible(page, '[data-testid="artifact-panel"]');
      await frame.locator('#dot').waitFor({ timeout: 15000 });
      await waitFor(async () => (await page.locator('[data-testid="artifact-panel"]').innerText()).includes('svg'), { what: 'the svg chip' });
    },
  },
];
