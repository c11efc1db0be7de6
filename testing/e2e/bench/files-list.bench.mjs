// A library of 10,000 files in the resource space (Chromium): prints how many rows are rendered
// in the grid and the list, the time to the first rendered file and the time a search takes.
// Run with `node bench/files-list.bench.mjs`.
import { addFile } from '@quillmar/fake-device/services/files.js';
import { Harness } from '../harness.mjs';

const COUNT = 10000;

const h = await Harness.start();
try {
  for (let i = 0; i < COUNT; i++) {
    addFile(h.fake.state, { name: `报告-${String(i).padStart(5, '0')}.txt`, size: 1000 + i, created_at: new Date(Date.UTC(2026, 0, 1) + i * 60000).toISOString() });
  }
  const { page } = await h.open();
  await page.locator('[data-testid="main-layout"]').waitFor();
  const started = performance.now();
  await page.locator('[data-nav="files"]').click();
  await page.locator('[data-file]').first().waitFor();
  const firstRender = performance.now() - started;
  const gridRows = await page.locator('[data-testid="file-grid"] [data-file]').count();
  await page.getByRole('button', { name: '列表视图' }).click();
  await page.locator('[data-testid="file-list"] [data-file]').first().waitFor();
  const listRows = await page.locator('[data-testid="file-list"] [data-file]').count();
  const filterStarted = performance.now();
  await page.getByRole('textbox', { name: '搜索' }).fill('报告-09999');
  await page.waitForFunction(() => document.querySelectorAll('[data-testid="file-list"] [data-file]').length === 1);
  const filterTime = performance.now() - filterStarted;
  console.log(`files: ${COUNT}`);
  console.log(`first render: ${firstRender.toFixed(0)} ms (tab click to the first file on screen)`);
  console.log(`rendered cards in the grid: ${gridRows}; rendered rows in the list: ${listRows}`);
  console.log(`search to one match: ${filterTime.toFixed(0)} ms`);
  if (gridRows >= COUNT || listRows >= COUNT) {
    console.log('FAIL: the views render every file');
    process.exitCode = 1;
  }
} finally {
  await h.stop();
}
