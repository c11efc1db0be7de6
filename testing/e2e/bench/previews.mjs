// The file preview's figures in Chromium against the fake device: a 50-page PDF's time to its
// first page image and how many pages it renders before "下一页"; a styled ~5 MB xlsx's time to
// its first row and the longest main-thread task meanwhile, against a bare page's own long tasks
// in the same run. Run: node testing/e2e/bench/previews.mjs [runs]
import { addFile } from '@quillmar/fake-device/services/files.js';
import { taskData } from '@quillmar/fake-device/services/tasks.js';
import { Harness } from '../harness.mjs';
import { styledWorkbook, textPdf } from '../previewFixtures.mjs';

const RUNS = Number(process.argv[2] ?? 5);
const JUNE = new Date('2024-06-12T16:00:00Z');

// Counts PNG object addresses (one per rendered PDF page), keeps the longest task, and marks in
// the page the press on "预览", the first page image loaded and the first cell mounted (the figures
// without the driver's own round trips).
function instrument() {
  window.__pngs = 0;
  window.__longest = 0;
  window.__since = 0;
  window.__marks = {};
  const marks = window.__marks;
  document.addEventListener('pointerdown', (event) => event.target.closest?.('button[title^="预览 "]') && (marks.press = performance.now()), true);
  document.addEventListener('load', (event) => event.target?.dataset?.testid === 'pdf-page-image' && (marks.image ??= performance.now()), true);
  new MutationObserver(() => {
    if (!marks.cell && document.querySelector('[data-cell="0:0"]')) marks.cell = performance.now();
  }).observe(document, { subtree: true, childList: true });
  const made = URL.createObjectURL.bind(URL);
  URL.createObjectURL = (blob) => {
    if (blob && blob.type === 'image/png') window.__pngs += 1;
    return made(blob);
  };
  new PerformanceObserver((list) => {
    // entries arrive late: a task that ran before the last reset must not count after it
    for (const entry of list.getEntries()) if (entry.startTime >= window.__since) window.__longest = Math.max(window.__longest, entry.duration);
  }).observe({ type: 'longtask', buffered: false });
}

async function openPreview(h, file) {
  const { id } = addFile(h.fake.state, file);
  Object.assign(taskData(h.fake.state).tasks.find((t) => t.id === 'task-deps'), { result: `产出：file:${id}` });
  const { page } = await h.open({
    beforeLoad: async ({ page, context }) => {
      await page.clock.setFixedTime(JUNE);
      await context.addInitScript(instrument);
    },
    viewport: { width: 1280, height: 880 },
  });
  await page.locator('[data-nav="tasks"]').click();
  await page.locator('[data-testid="pending-plan"]', { hasText: '季度复盘' }).click();
  await page.getByRole('tab', { name: '执行结果' }).click();
  await page.evaluate(() => Object.assign(window, { __longest: 0, __since: performance.now() }));
  const started = Date.now();
  await page.locator(`button[title="预览 ${file.name}"]`).click();
  return { page, started };
}

async function pdfRun(h, pdf) {
  const { page, started } = await openPreview(h, { name: '五十页.pdf', mime: 'application/pdf', content: pdf });
  await page.locator('[data-testid="pdf-page-image"]').waitFor({ timeout: 30000 });
  const firstPage = Date.now() - started;
  await page.waitForFunction(() => window.__marks.image);
  const inPage = await page.evaluate(() => window.__marks.image - window.__marks.press);
  const before = await page.evaluate(() => window.__pngs);
  await page.getByRole('button', { name: '下一页' }).click();
  await page.locator('[data-testid="pdf-page-image"][alt="五十页.pdf，第 2 页"]').waitFor();
  const after = await page.evaluate(() => window.__pngs);
  await h.endTest();
  return { firstPage, inPage, before, after };
}

async function sheetRun(h, xlsx) {
  const { page, started } = await openPreview(h, { name: '销售.xlsx', mime: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', content: xlsx });
  await page.locator('[data-cell="0:0"]').waitFor({ timeout: 60000 });
  const firstRow = Date.now() - started;
  const inPage = await page.evaluate(() => window.__marks.cell - window.__marks.press);
  // the longest task counts until the whole window is drawn, not only its first cell
  await page.getByText('当前仅预览前 500 行').waitFor({ timeout: 60000 });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
  const longest = await page.evaluate(() => window.__longest);
  await h.endTest();
  return { firstRow, inPage, longest };
}

async function bareLongest(h) {
  const { page } = await h.open({ beforeLoad: ({ context }) => context.addInitScript(instrument) });
  await page.locator('[data-testid="main-layout"]').waitFor();
  await page.evaluate(() => Object.assign(window, { __longest: 0, __since: performance.now() }));
  await page.waitForTimeout(1500);
  const longest = await page.evaluate(() => window.__longest);
  await h.endTest();
  return longest;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const h = await Harness.start();
try {
  const pdf = textPdf(50);
  // about 5 MB once written
  const xlsx = await styledWorkbook(75_000);
  const pdfRuns = [];
  const sheetRuns = [];
  const bare = [];
  for (let run = 0; run < RUNS; run++) {
    pdfRuns.push(await pdfRun(h, pdf));
    sheetRuns.push(await sheetRun(h, xlsx));
    bare.push(await bareLongest(h));
  }
  console.log(`file preview, median of ${RUNS} runs:`);
  console.log(`  50-page PDF: first page image ${median(pdfRuns.map((r) => r.firstPage))} ms from the driver's click, ${median(pdfRuns.map((r) => r.inPage)).toFixed(0)} ms in the page (budget 500)`);
  console.log(`    pages rendered before "下一页": ${Math.max(...pdfRuns.map((r) => r.before))} (must be 1), after: ${Math.max(...pdfRuns.map((r) => r.after))}`);
  console.log(`  ${(xlsx.length / 1024 / 1024).toFixed(1)} MB xlsx: first row ${median(sheetRuns.map((r) => r.firstRow))} ms from the driver's click, ${median(sheetRuns.map((r) => r.inPage)).toFixed(0)} ms in the page (budget 1500)`);
  console.log(`    longest main-thread task until the window is in ${median(sheetRuns.map((r) => r.longest)).toFixed(0)} ms (budget 100); idle page ${median(bare).toFixed(0)} ms`);
} finally {
  await h.stop();
}
