// The host's service commands and plug-ins in the real pollux under Xvfb: developer-tool
// installation, downloads, calendar import with a stand-in calendar program, topic and
// in-app browser windows, the undecorated main window, the opener's scope, and a file
// dragged from another program onto main.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { answerDialog as answerNativeDialog, polluxPid as nativePolluxPid } from '../webhost_e2e/nativeDialog.mjs';
import { privateHome, startPollux } from '../webhost_e2e/webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
let driver, server, home, mainHandle;

// Byte results come back as arrays, and every result also as its exact JSON text.
const invokeInPage = `function (done, cmd, args) {
  window.__POLLUX_BRIDGE__.invoke(cmd, args).then(
    function (v) { done({ ok: v instanceof ArrayBuffer ? Array.from(new Uint8Array(v)) : v, text: JSON.stringify(v) }); },
    function (e) { done({ err: e }); });
}`;
const call = (cmd, args = {}) => driver.executeAsync(invokeInPage, [cmd, args]);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(check) {
  for (let i = 0; i < 400; i++) {
    const value = await check();
    if (value) return value;
    await sleep(50);
  }
  throw new Error('condition never held');
}

const polluxPid = () => nativePolluxPid(driver);
const answerDialog = (typed) => answerNativeDialog(driver, typed);

function servePage() {
  return new Promise((resolve) => {
    const s = http.createServer((req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      res.end(`<!doctype html><title>loopback ${req.url}</title><p>outside page</p>`);
    });
    s.listen(0, '127.0.0.1', () => resolve(s));
  });
}

// A stand-in calendar program: text/calendar files are copied next to it.
function installCalendarProgram() {
  const apps = path.join(home, 'data', 'applications');
  mkdirSync(apps, { recursive: true });
  const script = path.join(home, 'calendar.sh');
  writeFileSync(script, '#!/bin/sh\ncp "$1" "$(dirname "$0")/opened.ics"\n');
  chmodSync(script, 0o755);
  writeFileSync(path.join(apps, 'test-calendar.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test calendar\nExec=${script} %f\nMimeType=text/calendar;\n`);
  writeFileSync(path.join(home, 'config', 'mimeapps.list'), '[Default Applications]\ntext/calendar=test-calendar.desktop\n');
}

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  let env;
  ({ home, env } = privateHome('pollux-services-', { PATH: '/usr/bin:/bin' }));
  env.DBUS_SESSION_BUS_ADDRESS = 'unix:path=' + path.join(home, 'no-bus');
  installCalendarProgram();
  server = await servePage();
  driver = await startPollux(binary, env);
  mainHandle = await driver.request('GET', `${driver.session}/window`);
});

after(async () => {
  await driver?.stop();
  server?.close();
  if (home) rmSync(home, { recursive: true, force: true });
});

test('install_qm_cli installs qm and adds one profile line', async () => {
  const dir = path.join(home, 'data', 'Quillmar', 'bin');
  const hint = '已把安装目录加入 PATH —— 请【重开终端】后直接输入 qm。';
  const expected = JSON.stringify({ path: path.join(dir, 'qm'), dir, on_path: true, hint });
  const first = await call('install_qm_cli');
  assert.equal(first.text, expected);
  assert.ok(statSync(path.join(dir, 'qm')).mode & 0o111);
  const profile = readFileSync(path.join(home, '.profile'), 'utf8');
  assert.equal(profile, `export PATH="$PATH":'${dir}'  # added by Quillmar: qm developer tool\n`);
  const second = await call('install_qm_cli');
  assert.equal(second.text, expected);
  assert.equal(readFileSync(path.join(home, '.profile'), 'utf8'), profile);
});

test('save_download never replaces an earlier download', async () => {
  const first = await call('save_download', { name: 'a/b:c\\d.txt', data: [104, 105] });
  const second = await call('save_download', { name: 'abcd.txt', data: [33] });
  assert.equal(first.ok, path.join(home, 'Downloads', 'abcd.txt'));
  assert.equal(second.ok, path.join(home, 'Downloads', 'abcd (1).txt'));
  assert.equal(readFileSync(first.ok, 'utf8'), 'hi');
});

test('read_dropped_file keeps to maxBytes', async () => {
  const file = path.join(home, 'dropped.bin');
  writeFileSync(file, 'abc');
  assert.deepEqual((await call('read_dropped_file', { path: file, maxBytes: 3 })).ok, [97, 98, 99]);
  assert.deepEqual(await call('read_dropped_file', { path: file, maxBytes: 2 }), { err: '文件超过 0MB 上限' });
  assert.deepEqual(await call('read_dropped_file', { path: home }), { err: '拖入的文件不存在或不可读取' });
});

test('import_ics writes a private file and opens it with the calendar program', async () => {
  const answer = await call('import_ics', { dataB64: 'QkVHSU46VkNBTEVOREFS', filename: 'Team Sync' });
  const written = path.join(home, 'tmp', 'Team_Sync.ics');
  assert.equal(answer.ok, written);
  assert.equal(statSync(written).mode & 0o777, 0o600);
  const opened = path.join(home, 'opened.ics');
  await until(() => existsSync(opened) && readFileSync(opened, 'utf8') === 'BEGIN:VCALENDAR');
  assert.deepEqual(await call('import_ics', { dataB64: 'QQ', filename: 'x' }),
    { err: 'ICS base64 解码失败: Invalid input length: 2' });
});

test('main is undecorated', async () => {
  const hints = execFileSync('xprop', ['-name', 'Quillmar', '_MOTIF_WM_HINTS'], { encoding: 'utf8' });
  // flags, functions, decorations: decorations 0 means no title bar or frame.
  assert.match(hints, /= 0x2, 0x0, 0x0/);
});

test('save_as and pick_directory answer what the user chose in the native dialogs', async () => {
  const target = path.join(home, 'chosen.txt');
  const saving = call('save_as', { name: 'suggested.txt', data: [111, 107] });
  await answerDialog(target);
  assert.equal((await saving).ok, target);
  assert.equal(readFileSync(target, 'utf8'), 'ok');
  const picking = call('pick_directory');
  await answerDialog(null);
  assert.deepEqual(await picking, { ok: null, text: 'null' });
});

test('a file dragged onto main reaches the page once, with its path', async () => {
  const file = path.join(home, 'dragged file.txt');
  writeFileSync(file, 'dragged');
  await driver.executeAsync(`function (done) {
    var b = window.__POLLUX_BRIDGE__;
    window.__drops = [];
    var cb = b.transformCallback(function (e) { window.__drops.push(e.payload); });
    b.invoke('plugin:event|listen', { event: 'drag://drop', handler: cb }).then(done, done);
  }`);
  const source = spawn(process.env.DRAG_SOURCE, [file], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    await new Promise((resolve) => source.stdout.on('data', (d) => String(d).includes('ready') && resolve()));
    // Stacking is not ours alone when windows of earlier tests linger: main on top, then the source.
    for (const [pid, name] of [[polluxPid(), 'Quillmar'], [String(source.pid), 'drag source']]) {
      const id = execFileSync('xdotool', ['search', '--pid', pid, '--name', `^${name}$`], { encoding: 'utf8' }).trim();
      execFileSync('xdotool', ['windowmove', id, '0', '0', 'windowraise', id]);
    }
    // Press on the source (top-left corner), move past the drag threshold onto main, release.
    execFileSync('xdotool', ['mousemove', '40', '40', 'sleep', '0.2', 'mousedown', '1', 'sleep', '0.2',
      'mousemove', '60', '60', 'sleep', '0.2', 'mousemove', '200', '200', 'sleep', '0.2',
      'mousemove', '300', '300', 'sleep', '0.3', 'mouseup', '1']);
    const drops = await until(async () => {
      const seen = await driver.execute('return window.__drops;');
      return seen.length > 0 && seen;
    });
    assert.deepEqual(drops[0].paths, [file]);
    assert.ok(drops[0].position.x > 0 && drops[0].position.y > 0, JSON.stringify(drops[0]));
    await call('app_info');  // one more round trip: no second delivery is on its way
    assert.equal((await driver.execute('return window.__drops;')).length, 1);
  } finally {
    source.kill();
  }
});

test('open_topic_window opens one window per filtered id and only focuses it later', async () => {
  const before = await driver.request('GET', `${driver.session}/window/handles`);
  assert.deepEqual(await call('open_topic_window', { topicId: 'abc-1' }), { ok: null, text: 'null' });
  const handles = await until(async () => {
    const now = await driver.request('GET', `${driver.session}/window/handles`);
    return now.length === before.length + 1 && now;
  });
  assert.deepEqual(await call('open_topic_window', { topicId: 'abc1' }), { ok: null, text: 'null' });
  assert.equal((await driver.request('GET', `${driver.session}/window/handles`)).length, handles.length);
  const topic = handles.find((h) => !before.includes(h));
  await driver.request('POST', `${driver.session}/window`, { handle: topic });
  try {
    await until(async () => (await driver.execute('return location.href;')) !== 'about:blank');
    assert.equal(await driver.execute('return location.href;'), 'pollux://localhost/index.html?topic=abc-1&popup=1');
    assert.equal(await driver.execute('return window.__POLLUX_BRIDGE__.metadata.windowLabel;'), 'topic-abc1');
    // a topic window's page may import calendar events too
    const imported = await call('import_ics', { dataB64: 'QkVHSU46VkNBTEVOREFS', filename: 'From topic' });
    assert.equal(imported.ok, path.join(home, 'tmp', 'From_topic.ics'));
  } finally {
    await driver.request('POST', `${driver.session}/window`, { handle: mainHandle });
  }
});

test('open_browser_window refuses non-web addresses and keeps remote pages away from own commands', async () => {
  assert.deepEqual(await call('open_browser_window', { url: 'file:///etc/passwd' }), { err: '只允许打开 http/https 链接' });
  assert.deepEqual(await call('open_browser_window', { url: 'https://' }), { err: 'URL 解析失败: empty host' });
  const before = await driver.request('GET', `${driver.session}/window/handles`);
  const url = `http://127.0.0.1:${server.address().port}/first`;
  assert.deepEqual(await call('open_browser_window', { url }), { ok: null, text: 'null' });
  const handles = await until(async () => {
    const now = await driver.request('GET', `${driver.session}/window/handles`);
    return now.length === before.length + 1 && now;
  });
  const browser = handles.find((h) => !before.includes(h));
  await driver.request('POST', `${driver.session}/window`, { handle: browser });
  try {
    await until(async () => (await driver.execute('return document.title;')) === 'loopback /first');
    const r = await driver.executeAsync(`function (done) {
      var b = window.__POLLUX_BRIDGE__;
      if (!b) return done({ bridge: 'absent' });
      b.invoke('app_info', {}).then(function (v) { done({ ok: v }); }, function (e) { done({ err: e }); });
    }`);
    assert.ok(r.bridge === 'absent' || r.err === 'Command app_info not allowed by ACL', JSON.stringify(r));
    const ics = await driver.executeAsync(`function (done) {
      var b = window.__POLLUX_BRIDGE__;
      if (!b) return done({ bridge: 'absent' });
      b.invoke('import_ics', { dataB64: 'QkVHSU46VkNBTEVOREFS', filename: 'remote' }).then(function (v) { done({ ok: v }); }, function (e) { done({ err: e }); });
    }`);
    assert.ok(ics.bridge === 'absent' || ics.err === 'Command import_ics not allowed by ACL', JSON.stringify(ics));
    assert.equal(existsSync(path.join(home, 'tmp', 'remote.ics')), false);
  } finally {
    await driver.request('POST', `${driver.session}/window`, { handle: mainHandle });
  }
  // A second call navigates the same window.
  assert.deepEqual(await call('open_browser_window', { url: url.replace('first', 'second'), bare: null }),
    { ok: null, text: 'null' });
  assert.equal((await driver.request('GET', `${driver.session}/window/handles`)).length, handles.length);
  await driver.request('POST', `${driver.session}/window`, { handle: browser });
  try {
    await until(async () => (await driver.execute('return document.title;')) === 'loopback /second');
  } finally {
    await driver.request('POST', `${driver.session}/window`, { handle: mainHandle });
  }
});

test('the opener refuses addresses outside its scope', async () => {
  assert.deepEqual(await call('plugin:opener|open_url', { url: 'javascript:alert(1)', with: null }),
    { err: 'Not allowed to open url javascript:alert(1)' });
  assert.deepEqual(await call('open_external_url', { url: 'mailto:a@b.c' }), { err: '只允许打开 http/https 链接' });
});

test('fs plug-in reads and writes inside the home folder only', async () => {
  const file = path.join(home, 'fs.txt');
  assert.deepEqual(await call('plugin:fs|write_file', { path: file, data: [65, 66], options: {} }), { ok: null, text: 'null' });
  assert.deepEqual((await call('plugin:fs|read_file', { path: file })).ok, [65, 66]);
  assert.deepEqual(await call('plugin:fs|read_file', { path: '/etc/hostname' }), { err: 'forbidden path: /etc/hostname' });
});
