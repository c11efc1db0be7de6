// The full-page file viewer over the hub relay, in Chromium: a recording falls from the object
// store to the device stream to the bytes fetched with the device's headers, and a README opens
// as text.
import assert from 'node:assert/strict';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { visible } from '../chatKit.mjs';
import { waitFor } from '../harness.mjs';
import { silentWav } from '../previewFixtures.mjs';
import { relaySession } from '../relayKit.mjs';

const header = (request, name) => request.headers.find(([key]) => key.toLowerCase() === name)?.[1];

async function openFiles(h) {
  const { page } = await h.open({ beforeLoad: await relaySession(h), viewport: { width: 1400, height: 900 } });
  await visible(page, '[data-testid="main-layout"]');
  await page.locator('[data-nav="files"]').click();
  await visible(page, '[data-testid="files-workspace"]');
  return page;
}

export const tests = [
  {
    name: 'viewer: over the relay a recording falls from the object store to the stream to the fetched bytes; a README opens as text',
    async run(h) {
      const wav = silentWav();
      const recording = addFile(h.fake.state, { name: '录音.wav', mime: 'audio/wav', size: wav.length, content: wav, failStream: true, oss_url: `${h.fake.foreign.url}/oss/recording.wav` });
      addFile(h.fake.state, { name: 'README', mime: 'application/octet-stream', content: '# 使用说明\n\n先读这一段。' });
      const page = await openFiles(h);
      await page.locator('[data-testid="file-grid"] >> text=录音.wav').click();
      const player = page.locator('[data-testid="resource-viewer"][data-kind="audio"] audio');
      await page.locator('[data-testid="resource-viewer"] audio[data-source="blob"]').waitFor({ state: 'attached', timeout: 20000 });
      assert.match(await player.getAttribute('src'), /^blob:/);
      await waitFor(() => player.evaluate((audio) => audio.readyState >= 1 && Number.isFinite(audio.duration)), { what: 'the fetched recording loaded' });

      // the object store got no credentials; the stream carried the hub token in its address only
      const store = h.fake.foreign.requests.filter((r) => r.path === '/oss/recording.wav');
      assert.ok(store.length > 0);
      assert.ok(store.every((r) => !r.headers.authorization && !r.headers['x-mc-token']));
      const raw = h.fake.requests().filter((r) => r.path === `/api/relay/dev1/api/files/${recording.id}/raw`);
      const streamed = raw.filter((r) => !header(r, 'authorization'));
      assert.ok(streamed.length > 0 && streamed.every((r) => /[?&]mc=hub-tok-/.test(r.query)));
      assert.ok(raw.some((r) => header(r, 'authorization') && header(r, 'x-mc-token')));

      await page.getByRole('button', { name: '返回' }).click();
      await page.locator('[data-testid="file-grid"] >> text=README').click();
      await page.locator('[data-testid="resource-viewer"][data-kind="text"] >> text=先读这一段。').waitFor({ timeout: 10000 });
    },
  },
];
