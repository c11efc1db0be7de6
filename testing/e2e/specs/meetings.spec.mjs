// Meetings in Chromium with the fake microphone, driven by the page clock.
import assert from 'node:assert/strict';
import { addMeeting, documentsData } from '@quillmar/fake-device/services/documents.js';
import { waitFor } from '../harness.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

// the fake microphone must have produced enough sound for a piece worth sending
const letSoundAccumulate = (page) => page.waitForTimeout(1500);

export const tests = [
  {
    name: 'meetings: recording with the fake microphone sends pieces at 0, 15000 and 30000; summary needs segments',
    async run(h) {
      const meeting = addMeeting(h.fake.state, { title: '周会' });
      const { page } = await h.open({ clock: true });
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-nav="files"]').click();
      await page.getByRole('tab', { name: '会议' }).click();
      await page.locator(`[data-meeting="${meeting.id}"] button`).first().click();
      await visible(page, '[data-testid="meeting-page"]');
      const summary = page.getByRole('button', { name: '生成总结' });
      assert.equal(await summary.isDisabled(), true);
      await visible(page, 'text=先录制会议,再点「生成总结」出纪要(概览 / 小结 / 待办)。');

      await page.getByRole('button', { name: '开始录制' }).click();
      await visible(page, 'text=结束录制');
      await waitFor(() => documentsData(h.fake.state).meetings[0].status === 'recording', { what: 'recording status' });
      const pieces = () => documentsData(h.fake.state).pieces;
      for (const count of [1, 2]) {
        await letSoundAccumulate(page);
        await page.clock.fastForward(15000);
        await waitFor(() => pieces().length === count, { what: `piece ${count}` });
      }
      await letSoundAccumulate(page);
      await page.getByRole('button', { name: '结束录制' }).click();
      await waitFor(() => pieces().length === 3, { what: 'last piece' });
      assert.deepEqual(pieces().map((p) => p.start_ms), [0, 15000, 30000]);
      for (const piece of pieces()) {
        assert.equal(piece.filename, 'chunk.webm');
        assert.ok(piece.size >= 4096, `piece of ${piece.size} bytes`);
      }
      await waitFor(() => documentsData(h.fake.state).meetings[0].status === 'ended', { what: 'ended status' });
      await visible(page, 'text=转写记录 3 段');
      assert.equal(await summary.isDisabled(), false);
      await summary.click();
      await visible(page, '[data-testid="meeting-summary"]:has-text("共 3 段发言")');
    },
  },
  {
    name: 'meetings: a failed piece is skipped with a warning and recording goes on; speakers are renamed',
    async run(h) {
      const meeting = addMeeting(h.fake.state, { title: '评审' });
      documentsData(h.fake.state).failPieces = [1];
      const { page } = await h.open({ clock: true });
      const warnings = [];
      page.on('console', (m) => m.type() === 'warning' && warnings.push(m.text()));
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-nav="files"]').click();
      await page.getByRole('tab', { name: '会议' }).click();
      await page.locator(`[data-meeting="${meeting.id}"] button`).first().click();
      await page.getByRole('button', { name: '开始录制' }).click();
      await letSoundAccumulate(page);
      await page.clock.fastForward(15000);
      await waitFor(() => warnings.some((w) => w.startsWith('会议分段转写失败(已跳过该段):')), { what: 'warning' });
      assert.match(warnings.find((w) => w.startsWith('会议分段转写失败')), /转写服务繁忙/);
      await letSoundAccumulate(page);
      await page.getByRole('button', { name: '结束录制' }).click();
      await visible(page, 'text=转写记录 1 段');
      await page.getByTitle('点击重命名说话人').click();
      await page.getByTestId('dialog-prompt-input').fill('  ');
      await page.getByTestId('dialog-prompt-input').press('Enter');
      await waitFor(() => (documentsData(h.fake.state).speakers[meeting.id] ?? []).length === 1, { what: 'speaker saved' });
      assert.deepEqual(documentsData(h.fake.state).speakers[meeting.id], [{ speaker_key: 'spk_0', name: '说话人1' }]);
    },
  },
];
