// Every crash signal leaves its crash-log entries in the real pollux under Xvfb, also once the
// script engine has put its own signal handlers in front of the program's.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { INVOKE_IN_PAGE as invokeInPage, privateHome, startPollux } from '../webhost_e2e/webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
const SIGNALS = ['SIGSEGV', 'SIGABRT', 'SIGBUS', 'SIGILL', 'SIGTRAP', 'SIGFPE'];

// The program that WebKitWebDriver started: its child named pollux.
function childNamed(parentPid, name) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const comm = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === parentPid && comm === name) return Number(entry);
    } catch {
      // the process ended meanwhile
    }
  }
  return null;
}

// Running, as opposed to gone or a zombie that WebKitWebDriver has not reaped yet.
function running(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2, stat.lastIndexOf(')') + 3) !== 'Z';
  } catch {
    return false;
  }
}

async function ended(pid) {
  while (running(pid)) await new Promise((r) => setTimeout(r, 20));
}

for (const signal of SIGNALS) {
  test(`${signal} leaves the report and a backtrace in the crash log`, { timeout: 60000 }, async () => {
    assert.ok(binary, 'POLLUX_BINARY names the program under test');
    const { home, env } = privateHome('pollux-signal-');
    let driver;
    try {
      driver = await startPollux(binary, env);
      // A command round trip: the engine in the host process is up, with its handlers.
      assert.ok('ok' in (await driver.executeAsync(invokeInPage, ['app_info', {}])));
      const pid = childNamed(driver.child.pid, 'pollux');
      assert.ok(pid, 'pollux runs under WebKitWebDriver');
      process.kill(pid, signal);
      await ended(pid);
      const log = readFileSync(path.join(env.TMPDIR, 'quillmar-crash.log'), 'utf8');
      const report = `PANIC: panicked at <unknown>:0:0:\nfatal signal ${signal}\n`;
      assert.equal(log.slice(0, report.length), report, log);
      assert.ok(log.length > report.length, 'a backtrace follows the report');
      assert.equal(log.indexOf('PANIC', 1), -1, log);
    } finally {
      await driver?.stop();
      rmSync(home, { recursive: true, force: true });
    }
  });
}
