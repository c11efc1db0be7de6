// The content-creation tab in Chromium: the configuration page filled by the platform sync, its
// preference fields and call log, and a channel key imported from the page address.
import assert from 'node:assert/strict';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { waitFor } from '../harness.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

async function openConfig(page) {
  await visible(page, '[data-testid="main-layout"]');
  await page.locator('[data-nav="image"]').click();
  await visible(page, '[data-testid="canvas-area"]');
  await page.getByRole('button', { name: '配置与用户偏好' }).click();
  await visible(page, '[data-testid="canvas-config-page"]');
}

const logEntry = (i) => ({
  ts: '2026-03-01T00:00:00Z',
  request: { model: `m${i}` },
  status: 200,
  ms: 10 + i,
  url: `http://127.0.0.1:9/gateway/v1/images/generations/${'x'.repeat(70)}`,
});

export const tests = [
  {
    name: 'canvas: /config shows the platform models in its four pickers, and the call log pages by 20',
    async run(h) {
      modelsData(h.fake.state).generationLogs = Array.from({ length: 25 }, (_, i) => logEntry(i));
      const { page } = await h.open();
      await openConfig(page);
      const picker = (capability) => page.locator(`[data-testid="picker-${capability}"]`);
      await waitFor(async () => (await picker('image').innerText()).includes('万相 2（Quillmar 平台）'), { what: 'synced image model' });
      assert.match(await picker('video').innerText(), /kling-1（Quillmar 平台）/);
      assert.match(await picker('text').innerText(), /通义千问 Max（Quillmar 平台）/);
      assert.match(await picker('audio').innerText(), /CosyVoice（Quillmar 平台）/);

      assert.equal(await page.locator('[data-testid="call-log-row"]').count(), 20);
      assert.equal(await page.locator('[data-testid="call-log-page"]').innerText(), '1 / 2');
      const endpoint = await page.locator('[data-testid="call-log-row"] td').nth(4).innerText();
      assert.equal(endpoint, `/v1/images/generations/${'x'.repeat(37)}…`);
      const logRead = h.fake.requests().find((r) => r.path === '/api/generation-logs');
      assert.equal(new URLSearchParams(logRead.query).get('limit'), '300');

      const count = page.locator('[data-testid="image-count"]');
      for (const [typed, written] of [['', '3'], ['40', '15']]) {
        await count.fill(typed);
        await count.blur();
        await waitFor(async () => (await count.inputValue()) === written, { what: `image count ${written}` });
      }
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas: a key in the page address goes to the first channel and nowhere else',
    async run(h) {
      Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
      const secret = 'sk-address-secret-123';
      const lines = [];
      const { page } = await h.open({ query: `#/x?apiKey=${secret}&baseUrl=http%3A%2F%2F127.0.0.1%3A9%2Fv1&y=1` });
      page.on('console', (message) => lines.push(message.text()));
      assert.equal(await page.evaluate(() => location.hash), '#/x?y=1');
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-nav="image"]').click();
      await visible(page, '[data-testid="config-dialog"]');
      await visible(page, 'text=已导入本地直连配置');
      const stored = await page.evaluate(() =>
        Object.keys(localStorage).filter((key) => key.startsWith('infinite-canvas:ai_config_store')).map((key) => localStorage.getItem(key)),
      );
      const channel = JSON.parse(stored[0]).state.config.channels[0];
      assert.deepEqual([channel.apiKey, channel.baseUrl], [secret, 'http://127.0.0.1:9/v1']);
      for (const request of h.fake.requests()) {
        assert.ok(!`${request.path}${request.query ?? ''}${request.body ?? ''}${JSON.stringify(request.headers ?? {})}`.includes(secret), request.path);
      }
      assert.ok(!lines.some((line) => line.includes(secret)));
      assert.deepEqual(await h.endTest(), []);
    },
  },
];
