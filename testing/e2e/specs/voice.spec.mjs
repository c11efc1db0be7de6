// The voice assistant with Chromium's fake microphone: tab switches, confirmed sends, the model fallback
// and a recording too short to hear.
import assert from 'node:assert/strict';
import { uiData } from '@quillmar/fake-device/services/ui.js';
import { voiceData } from '@quillmar/fake-device/services/voice.js';
import { waitFor } from '../harness.mjs';

async function openWithVoice(h) {
  const opened = await h.open({
    timezoneId: 'America/New_York',
    beforeLoad: ({ context }) => context.addInitScript(() => localStorage.setItem('voice.enabled', '1')),
  });
  await opened.page.locator('[data-testid="main-layout"]').waitFor();
  await opened.page.bringToFront();
  return opened;
}

const posts = (h, path) => h.fake.requests().filter((r) => r.method === 'POST' && r.path === path);

/** Says something: records for about a second (the length of the utterance), then stops. */
async function speak(page) {
  await page.getByRole('button', { name: '语音助手' }).click();
  const stop = page.getByRole('button', { name: '停止录音' });
  await stop.waitFor();
  await page.waitForTimeout(1000);
  await stop.click();
}

export const tests = [
  {
    name: 'voice: "打开社区页面" switches the tab with no model request',
    async run(h) {
      const { page } = await openWithVoice(h);
      await speak(page);
      await page.locator('[data-screen="community"]').waitFor({ state: 'visible' });
      assert.match(await page.locator('[data-testid="voice-bubble"]').innerText(), /已切换到「社区」[\s\S]*“打开社区页面”/);
      const upload = voiceData(h.fake.state).uploads[0];
      assert.equal(upload.filename, 'voice.webm');
      assert.match(upload.duration, /^\d+\.\d\d$/);
      assert.equal(posts(h, '/api/chat/completions').length, 0);
    },
  },
  {
    name: 'voice: "让写作助手 帮我写一段开场白" asks first, then creates a session with the draft',
    async run(h) {
      uiData(h.fake.state).agents.push({ id: 'writer', name: '写作助手' });
      voiceData(h.fake.state).transcript = '让写作助手 帮我写一段开场白';
      const { page } = await openWithVoice(h);
      await speak(page);
      const confirm = page.locator('[data-testid="voice-confirm"]');
      await confirm.waitFor();
      assert.match(await confirm.innerText(), /将发给「写作助手」:\s*写一段开场白/);
      await confirm.getByRole('button', { name: '发送' }).click();
      await page.locator('[data-screen="chat"]').waitFor({ state: 'visible' });
      assert.deepEqual(JSON.parse(posts(h, '/api/sessions')[0].body), { agent_id: 'writer', title: '写一段开场白' });
    },
  },
  {
    name: 'voice: an unmatched text goes to the model, whose streamed reply with prose around the JSON navigates',
    async run(h) {
      voiceData(h.fake.state).transcript = '我想整理一下手头的东西';
      const { page } = await openWithVoice(h);
      await speak(page);
      await page.locator('[data-screen="files"]').waitFor({ state: 'visible' });
      const request = JSON.parse(posts(h, '/api/chat/completions')[0].body);
      assert.equal(request.stream, true);
      assert.equal(request.messages[1].content, '我想整理一下手头的东西');
    },
  },
  {
    name: 'voice: an unknown text is confirmed for the master agent, which sending ensures',
    async run(h) {
      voiceData(h.fake.state).transcript = '嗯嗯';
      voiceData(h.fake.state).completion = '抱歉 {"mode":"unknown"}';
      const { page } = await openWithVoice(h);
      await speak(page);
      const confirm = page.locator('[data-testid="voice-confirm"]');
      await confirm.waitFor();
      assert.match(await confirm.innerText(), /将发给「主控助理」:\s*嗯嗯/);
      await confirm.getByRole('button', { name: '发送' }).click();
      await page.locator('[data-screen="chat"]').waitFor({ state: 'visible' });
      assert.equal(posts(h, '/api/agents/ensure-master').length, 1);
    },
  },
  {
    name: 'voice: a stop right after the start is refused before transcription',
    async run(h) {
      const { page } = await openWithVoice(h);
      await page.getByRole('button', { name: '语音助手' }).click();
      await page.getByRole('button', { name: '停止录音' }).click();
      await page.getByText('没听清,请点一下开始、说完再点停止').waitFor();
      await waitFor(async () => (await page.getByRole('button', { name: '语音助手' }).count()) === 1, { what: 'the button back' });
      assert.equal(posts(h, '/api/audio/transcriptions').length, 0);
    },
  },
];
