// Benchmark: how many stream events per second the run reducer takes in Chromium (headless),
// next to parsing the same frames alone. Prints figures; it asserts nothing.
//   node desktop/ui/chat/engine/bench/engine.bench.mjs [events]
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { launchBrowser } from '../../../../../testing/e2e/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const count = Number(process.argv[2] ?? 1_000_000);
const out = mkdtempSync(path.join(tmpdir(), 'engine-bench-'));

try {
  await build({
    configFile: false,
    logLevel: 'warn',
    root: here,
    build: { outDir: out, emptyOutDir: true, lib: { entry: path.join(here, 'entry.ts'), name: 'EngineBench', formats: ['iife'], fileName: () => 'bench.js' } },
  });
  const code = readFileSync(path.join(out, 'bench.js'), 'utf8');
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.addScriptTag({ content: code });
    const result = await page.evaluate((n) => {
      const { makeFrames, parseOnly, reduceOnly } = globalThis.EngineBench;
      const frames = makeFrames(n);
      parseOnly(frames.slice(0, 50_000));
      reduceOnly(frames.slice(0, 50_000));
      const parseMs = parseOnly(frames);
      const reduce = reduceOnly(frames);
      return { n: frames.length, parseMs, reduceMs: reduce.ms, content: reduce.content };
    }, count);
    const perSecond = (ms) => Math.round(result.n / (ms / 1000));
    console.log(`events:                ${result.n}`);
    console.log(`JSON.parse alone:      ${result.parseMs.toFixed(1)} ms  (${perSecond(result.parseMs).toLocaleString('en')} events/s)`);
    console.log(`reader + reducer:      ${result.reduceMs.toFixed(1)} ms  (${perSecond(result.reduceMs).toLocaleString('en')} events/s)`);
    console.log(`reducer / parse time:  ${(result.reduceMs / result.parseMs).toFixed(2)}x`);
    console.log(`reply length:          ${result.content} characters`);
  } finally {
    await browser.close();
  }
} finally {
  rmSync(out, { recursive: true, force: true });
}
