// The tasks tab in the real pollux under Xvfb: the month calendar from the fake device, a waiting
// task's desktop notification through the host's notification plug-in (a stand-in notification
// service on a private session bus records it), and the question on the task opened from the calendar.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createInterface } from 'node:readline';
import { after, before, test } from 'node:test';
import { startFakeDevice } from '@quillmar/fake-device';
import { taskData } from '@quillmar/fake-device/services/tasks.js';
import { signIn, startStage, until, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';

const binary = process.env.POLLUX_BINARY;
const stubBinary = process.env.NOTIFICATION_STUB;
let stage, driver, fake;
const children = [];
const shown = [];
const inPage = (script, what, args = []) => untilInPage(driver, script, what, { args });

/** Starts a program and resolves with its first stdout line; later lines go to `onLine`. */
async function startReporting(command, args, env, onLine = () => {}) {
  const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'inherit'] });
  children.push(child);
  const lines = createInterface({ input: child.stdout });
  const [first] = await Promise.race([once(lines, 'line'), once(child, 'exit').then(() => [null])]);
  if (first === null) throw new Error(`${command} ended before it was ready`);
  lines.on('line', onLine);
  return first;
}

// A private session bus with the stand-in notification service, so nothing else on the machine
// shows or sees the notification.
async function startDevice({ env }) {
  const address = await startReporting('dbus-daemon', ['--session', '--nofork', '--print-address=1'], env);
  const busEnv = { ...env, DBUS_SESSION_BUS_ADDRESS: address.trim() };
  const ready = await startReporting(stubBinary, [], busEnv, (line) => shown.push(JSON.parse(line)));
  assert.equal(ready, 'ready');
  const device = await startFakeDevice();
  return { device, env: busEnv, close: () => device.close() };
}

// the month label sits between the two month arrows and opens the year panel
const MONTH_LABEL = 'document.querySelector("button[aria-label=\\"上一个月份\\"]").nextElementSibling.querySelector("button")';

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  assert.ok(stubBinary, 'NOTIFICATION_STUB names the stand-in notification service');
  stage = await startStage(binary, 'pollux-tasks-', startDevice);
  ({ driver, device: fake } = stage);
  await signIn(driver, fake);
});

after(async () => {
  await stage?.stop();
  for (const child of children) child.kill();
});

test('the tasks tab shows the month calendar from the device', async () => {
  await driver.execute('document.querySelector("[data-nav=tasks]").click();');
  await inPage('return !!document.querySelector("[data-testid=task-calendar]");', 'the task calendar');
  // the fixture's plans are in June 2024: through the month label's year panel
  const label = await driver.execute(`return ${MONTH_LABEL}.textContent;`);
  assert.match(label, /^\d{4}年\d{1,2}月$/);
  await driver.execute(`${MONTH_LABEL}.click();`);
  for (let year = Number(label.slice(0, 4)); year > 2024; year--) await driver.execute('document.querySelector("button[aria-label=\\"上一年\\"]").click();');
  await inPage('return Array.prototype.some.call(document.querySelectorAll("span"), function (s) { return s.textContent === "2024年"; });', 'the year 2024');
  await driver.execute('Array.prototype.find.call(document.querySelectorAll("button"), function (b) { return b.textContent === "6月"; }).click();');
  const plans = await inPage(
    `var bars = document.querySelectorAll('[data-testid=calendar-bar]');
     return bars.length ? Array.prototype.map.call(bars, function (b) { return b.dataset.plan; }) : null;`,
    'the calendar bars',
  );
  assert.ok(plans.includes('plan-launch'), `bars: ${plans}`);
});

test('a waiting task raises a desktop notification through the notification plug-in', async () => {
  const article = taskData(fake.state).tasks.find((task) => task.id === 'job-article');
  const question = JSON.parse(article.context_json).waiting_question;
  await until(() => fake.live.push({ type: 'task_waiting', task_id: 'job-article', payload: { question } }) > 0, 'the live socket');
  const note = await until(() => shown.find((n) => n.summary.includes('撰写推文')), 'the desktop notification');
  assert.equal(note.summary, '确认发布渠道:撰写推文');
  assert.equal(note.body, '这篇文章发到哪里？');
});

test('the task opened from the calendar shows its question', async () => {
  await driver.execute('document.querySelector("[data-plan=plan-launch] button[aria-label^=\\"2024/06/05\\"]").click();');
  await inPage('return !!document.querySelector("[data-testid=day-preview]");', 'the day preview');
  await driver.execute(
    'Array.prototype.find.call(document.querySelectorAll("[data-testid=day-preview] button"), function (b) { return b.textContent.indexOf("撰写推文") >= 0; }).click();',
  );
  await inPage(
    'var b = Array.prototype.find.call(document.querySelectorAll("button"), function (x) { return x.textContent.trim() === "查看完整详情"; }); if (b) b.click(); return !!b;',
    'the inspector',
  );
  const box = await inPage('var e = document.querySelector("[data-testid=waiting-box]"); return e && e.innerText;', 'the waiting question');
  assert.match(box, /确认发布渠道/);
  assert.match(box, /公众号/);
});
