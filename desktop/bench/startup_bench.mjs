// Start-up of the real pollux against a bare web view window (bench_bare_window) of the same
// size: the time from launch until the first page content is on screen (pollux's sign-in screen
// in a home that has the brand cached), and the PSS of each whole process tree once idle. Two
// kinds of start: the first one on the machine (empty graphics shader cache: without a GPU every
// compositing shader is compiled on the CPU first) and a later one (each program launched once
// before in its home, so the shader cache is warm). Rounds alternate between the two programs;
// prints the medians of ours, the anchor and the ratio; asserts nothing. Needs DISPLAY.
// Usage: POLLUX_BINARY=<pollux> BARE_WINDOW_BINARY=<bare> PAINT_WATCH_BINARY=<watch>
//        node startup_bench.mjs [rounds] [settle_ms]
import { execFileSync } from 'node:child_process';
import { cpSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { storeAndReload, until, untilInPage } from '../tests/webhost_e2e/stage.mjs';
import { privateHome, startPollux } from '../tests/webhost_e2e/webdriver.mjs';

const { POLLUX_BINARY: pollux, BARE_WINDOW_BINARY: bare, PAINT_WATCH_BINARY: watch } = process.env;
const rounds = Number(process.argv[2] ?? 7);
const settleMs = Number(process.argv[3] ?? 5000);
if (!pollux || !bare || !watch || !(rounds > 0)) {
  console.error('usage: POLLUX_BINARY=… BARE_WINDOW_BINARY=… PAINT_WATCH_BINARY=… node startup_bench.mjs [rounds] [settle_ms]');
  process.exit(2);
}

// The main window's size, so both windows cover the same screen area.
const WIDTH = 1180, HEIGHT = 800;

// Whether the engine has written the cached brand to the home's local storage files yet.
function brandOnDisk(home) {
  const key = 'oem.manifest';
  const forms = [Buffer.from(key, 'utf8'), Buffer.from(key, 'utf16le')];
  const files = readdirSync(home, { recursive: true }).filter((name) => /\.localstorage(-wal)?$/.test(name));
  return files.some((name) => {
    const bytes = readFileSync(path.join(home, name));
    return forms.some((form) => bytes.includes(form));
  });
}

// What an earlier start leaves in a home: one launch of the program there, without test-only
// engine switches.
function launchOnce(program, args, env) {
  delete env.WEBKIT_DISABLE_COMPOSITING_MODE;
  execFileSync(watch, ['1000', program, ...args], { env, encoding: 'utf8' });
}

// A home in which pollux ran once and cached its brand, copied for every round.
async function primedHome() {
  const { home, env } = privateHome('pollux-startup-primed-');
  const driver = await startPollux(pollux, env);
  try {
    await storeAndReload(driver);
    await untilInPage(driver, 'return !!document.querySelector("[data-background]");', 'the sign-in screen');
    await until(() => brandOnDisk(home), 'the brand in local storage on disk');
  } finally {
    await driver.stop();
  }
  return home;
}

// Homes for the later starts: the brand-primed one and an empty one, each after one launch.
function warmedHomes(brandHome) {
  const ours = privateHome('pollux-startup-warm-');
  cpSync(brandHome, ours.home, { recursive: true });
  launchOnce(pollux, [], ours.env);
  const anchor = privateHome('pollux-startup-warm-bare-');
  launchOnce(bare, [String(WIDTH), String(HEIGHT)], anchor.env);
  return { ours: ours.home, anchor: anchor.home };
}

const SHADER_CACHE = path.join('cache', 'mesa_shader_cache');

function measure(program, args, template, { coldShaders = false } = {}) {
  const { home, env } = privateHome('pollux-startup-bench-');
  if (template) cpSync(template, home, { recursive: true });
  if (coldShaders) rmSync(path.join(home, SHADER_CACHE), { recursive: true, force: true });
  // What a user's start-up has: no test-only engine switches.
  delete env.WEBKIT_DISABLE_COMPOSITING_MODE;
  try {
    const out = execFileSync(watch, [String(settleMs), program, ...args], { env, encoding: 'utf8' });
    const value = (key) => Number(out.match(new RegExp(`${key} (\\d+)`))[1]);
    return { paint: value('paint_ms'), pss: value('pss_kib') / 1024, anon: value('pss_anon_kib') / 1024 };
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[xs.length >> 1];
const template = await primedHome();
const warm = warmedHomes(template);
const first = { ours: [], anchor: [] }, later = { ours: [], anchor: [] };
try {
  for (let i = 0; i < rounds; i++) {
    first.ours.push(measure(pollux, [], template, { coldShaders: true }));
    first.anchor.push(measure(bare, [String(WIDTH), String(HEIGHT)]));
    later.ours.push(measure(pollux, [], warm.ours));
    later.anchor.push(measure(bare, [String(WIDTH), String(HEIGHT)], warm.anchor));
  }
} finally {
  for (const home of [template, warm.ours, warm.anchor]) rmSync(home, { recursive: true, force: true });
}
const row = (name, runs, key, unit) => {
  const a = median(runs.ours.map((r) => r[key])), b = median(runs.anchor.map((r) => r[key]));
  console.log(`${name}: pollux ${a.toFixed(0)} ${unit}, bare window ${b.toFixed(0)} ${unit}, ratio ${(a / b).toFixed(2)}x ` +
              `(medians of ${rounds})`);
};
for (const [kind, runs] of [['first start', first], ['later start', later]]) {
  row(`${kind}, launch to first painted screen`, runs, 'paint', 'ms');
  row(`${kind}, idle PSS of the process tree after ${settleMs} ms`, runs, 'pss', 'MiB');
  row(`${kind}, its anonymous part`, runs, 'anon', 'MiB');
}
