// Prints how long the reply renderer takes for a 200 kB reply (headings, tables, code in several
// languages, math) in Chromium, from the render call to the next frame and to the frame that shows
// the whole reply: the first render (cold) and the median of later ones (warm), next to the same
// text drawn plain in the same run.
// A measurement, not a test.
//   node desktop/ui/chat/view/bench/markdown.bench.mjs [kB]
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { launchBrowser } from '../../../../../testing/e2e/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const kilobytes = Number(process.argv[2] ?? 200);
const WARM_RUNS = 5;
const out = mkdtempSync(path.join(tmpdir(), 'markdown-bench-'));

try {
  await build({
    configFile: false,
    logLevel: 'warn',
    root: here,
    plugins: [react()],
    define: { 'process.env.NODE_ENV': '"production"' },
    build: { outDir: out, emptyOutDir: true, lib: { entry: path.join(here, 'markdownEntry.tsx'), name: 'MarkdownBench', formats: ['iife'], fileName: () => 'bench.js' } },
  });
  const code = readFileSync(path.join(out, 'bench.js'), 'utf8');
  const css = readdirSync(out).filter((name) => name.endsWith('.css')).map((name) => readFileSync(path.join(out, name), 'utf8')).join('\n');
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 900, height: 800 } });
    page.on('pageerror', (error) => console.error('page error:', error.message));
    // a page of its own on a secure origin, answered here: nothing goes to the network
    await page.route('http://localhost/bench.html', (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html><meta charset="utf-8"><div id="host"></div>' }));
    await page.goto('http://localhost/bench.html');
    await page.addStyleTag({ content: css });
    await page.addScriptTag({ content: code });
    const result = await page.evaluate(
      async ({ kilobytes: size, warmRuns }) => {
        const { makeReply, draw } = globalThis.MarkdownBench;
        const host = document.getElementById('host');
        const text = makeReply(size * 1024);
        const median = (values) => [...values].sort((a, b) => a.frame - b.frame)[Math.floor(values.length / 2)];
        const runs = async (kind) => {
          const cold = await draw(host, text, kind);
          const warm = [];
          for (let i = 0; i < warmRuns; i++) warm.push(await draw(host, text, kind));
          return { cold, warm: median(warm) };
        };
        const plain = await runs('plain');
        const markdown = await runs('markdown');
        return { bytes: new TextEncoder().encode(text).length, plain, markdown };
      },
      { kilobytes, warmRuns: WARM_RUNS },
    );
    console.log(`reply: ${(result.bytes / 1024).toFixed(0)} kB`);
    const figures = (run) => `${run.frame.toFixed(1)} ms (render call ${run.render.toFixed(1)} ms, whole reply ${run.whole.toFixed(1)} ms)`;
    const line = (label, { cold, warm }) => console.log(`${label.padEnd(12)} cold ${figures(cold)}, warm ${figures(warm)} (median of ${WARM_RUNS})`);
    line('plain text', result.plain);
    line('markdown', result.markdown);
    console.log('target: markdown of a 200 kB reply within 150 ms');
  } finally {
    await browser.close();
  }
} finally {
  rmSync(out, { recursive: true, force: true });
}
