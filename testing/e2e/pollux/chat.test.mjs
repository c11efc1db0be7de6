// The chat tab in the real pollux under Xvfb: from a stored session one turn gets its reply from the
// fake device, and the reply's calendar step makes the host import the event: the page calls
// `import_ics`, the host writes the file and opens it with the stand-in calendar program, once.
// "选择本地目录" answered in the native dialog creates a workspace whose first sync uploads the
// folder's files but nothing of its `.git`.
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startFakeDevice } from '@quillmar/fake-device';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { answerDialog } from '../../../desktop/tests/webhost_e2e/nativeDialog.mjs';
import { signIn, startStage, until, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';

const binary = process.env.POLLUX_BINARY;
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const SESSION = { id: 'session-designer', agent_id: 'image-designer', title: '图片设计师', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
const TOPIC = { id: 'topic-d', session_id: SESSION.id, title: '周会' };
let stage, driver, fake, home;

// A stand-in calendar program: each opened calendar file is logged and copied next to it.
function installCalendarProgram(dir, config) {
  const apps = path.join(dir, 'data', 'applications');
  mkdirSync(apps, { recursive: true });
  const script = path.join(dir, 'calendar.sh');
  writeFileSync(script, '#!/bin/sh\necho "$1" >> "$(dirname "$0")/opened.log"\ncp "$1" "$(dirname "$0")/opened.ics"\n');
  chmodSync(script, 0o755);
  writeFileSync(path.join(apps, 'test-calendar.desktop'), `[Desktop Entry]\nType=Application\nName=Test calendar\nExec=${script} %f\nMimeType=text/calendar;\n`);
  writeFileSync(path.join(config, 'mimeapps.list'), '[Default Applications]\ntext/calendar=test-calendar.desktop\n');
}

async function startDevice({ home: dir, env }) {
  installCalendarProgram(dir, env.XDG_CONFIG_HOME);
  // no session bus: the default application is started directly, not through a portal
  env.DBUS_SESSION_BUS_ADDRESS = `unix:path=${path.join(dir, 'no-bus')}`;
  const device = await startFakeDevice();
  device.state.ui = { ...defaultUiData(), sessions: [SESSION], topics: [TOPIC] };
  return { device, env, close: () => device.close() };
}

async function element(css) {
  const found = await until(() => driver.findElement(css).catch(() => null), css);
  return found[ELEMENT];
}

const click = async (css) => driver.request('POST', `${driver.session}/element/${await element(css)}/click`, {});
const type = async (css, text) => driver.request('POST', `${driver.session}/element/${await element(css)}/value`, { text });

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-chat-', startDevice);
  ({ driver, device: fake, home } = stage);
  await signIn(driver, fake);
});

after(() => stage?.stop());

test('a chat turn gets its reply and its calendar step opens the calendar program once', async () => {
  await click('[data-testid="sidebar-search"]');
  await untilInPage(driver, 'var i = [...document.querySelectorAll("[cmdk-item]")].find(function (e) { return e.innerText.includes("图片设计师"); }); if (i) i.setAttribute("data-e2e-target", "1"); return !!i;', 'the designer in the search');
  await click('[data-e2e-target="1"]');
  await untilInPage(driver, 'return !!document.querySelector("[data-testid=chat-screen] [data-testid=chat-input]");', 'the chat screen');
  await type('[data-testid="chat-input"]', '帮我建个周会\uE007');
  await untilInPage(driver, 'return [...document.querySelectorAll("[data-testid=chat-message][data-role=assistant]")].some(function (e) { return e.innerText.includes("周会已安排。"); });', 'the reply');
  await until(() => fake.state.messages.some((m) => m.role === 'assistant' && m.topic_id === TOPIC.id), 'the stored reply', 30000);
  const opened = path.join(home, 'opened.ics');
  await until(() => existsSync(opened), 'the calendar program', 30000);
  assert.match(readFileSync(opened, 'utf8'), /BEGIN:VCALENDAR[\s\S]*SUMMARY:周会[\s\S]*END:VCALENDAR/);
  assert.equal(readFileSync(path.join(home, 'opened.log'), 'utf8').trim().split('\n').length, 1);
});

test('a folder chosen in the native dialog becomes a workspace and its first sync leaves .git out', async () => {
  const folder = path.join(home, 'project');
  mkdirSync(path.join(folder, '.git'), { recursive: true });
  writeFileSync(path.join(folder, 'a.txt'), 'A');
  writeFileSync(path.join(folder, '.git', 'config'), '[core]');
  await click('[data-testid="workspace-trigger"]');
  await untilInPage(driver, 'var b = [...document.querySelectorAll("button")].find(function (e) { return e.innerText.trim() === "选择本地目录"; }); if (b) b.setAttribute("data-e2e-pick", "1"); return !!b;', 'the folder button');
  await click('[data-e2e-pick="1"]');
  await answerDialog(driver, folder);
  const workspace = await until(() => fake.state.workspaces?.list[0], 'the workspace', 30000);
  assert.equal(workspace.local_path, folder);
  await until(() => fake.requests().some((r) => r.path === `/api/workspaces/${workspace.id}/synced`), 'the first sync', 30000);
  const deviceFolder = fake.state.workspaces.folders[workspace.id];
  assert.deepEqual(Object.keys(deviceFolder), ['a.txt']);
  assert.equal(Buffer.from(deviceFolder['a.txt'].data_b64, 'base64').toString(), 'A');
});
