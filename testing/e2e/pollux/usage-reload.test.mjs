// Usage events across a reload in the real pollux: the page that goes away posts what it holds
// with a kept-alive request and saves a copy; the next page sends none of them a second time and
// loses none.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { startFakeDevice } from '@quillmar/fake-device';
import { privateHome, startPollux } from '../../../desktop/tests/webhost_e2e/webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
let driver, fake, home;

async function until(check, what, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

let seenBefore = 0;
const usageEvents = () =>
  fake
    .requests()
    .slice(seenBefore)
    .filter((r) => r.method === 'POST' && r.path === '/api/events')
    .flatMap((r) => JSON.parse(r.body).events);

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  fake = await startFakeDevice();
  let env;
  ({ home, env } = privateHome('pollux-usage-'));
  driver = await startPollux(binary, env);
});

after(async () => {
  await driver?.stop();
  await fake?.close();
  if (home) rmSync(home, { recursive: true, force: true });
});

test('a reload within 10 s posts no usage event twice and loses none', async () => {
  const reply = await fetch(`${fake.url}/api/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username: 'admin', password: 'secret' }),
  });
  const { token } = await reply.json();
  // the session goes into the app's own storage, so the entry page must have loaded first
  await until(() => driver.execute('return !!document.querySelector("[data-testid=title-bar]");'), 'the entry page');
  const mainLayout = () => driver.execute('return !!document.querySelector("[data-testid=main-layout] [data-testid=sidebar]");');
  await driver.execute(
    `localStorage.setItem('oem.manifest::quillmar', JSON.stringify({ code: 'quillmar', name: 'Quillmar AI' }));
     localStorage.setItem('agent.token', arguments[0]);
     localStorage.setItem('device.apiBase', arguments[1]);
     setTimeout(function () { location.reload(); }, 0);`,
    [token, fake.url],
  );
  await until(mainLayout, 'the main layout');
  await until(() => driver.execute('return performance.now() > 500;'), 'the start-up event');
  seenBefore = fake.requests().length;
  // this page's events are still waiting for their 10 s flush when it goes away
  await driver.execute('window.__leaving = true; setTimeout(function () { location.reload(); }, 0);');
  await until(async () => (await driver.execute('return !window.__leaving;')) && mainLayout(), 'the reloaded page');
  const startups = () => usageEvents().filter((e) => e.name === 'perf.startup').length;
  await until(() => startups() >= 2, "both pages' start-up events");
  const ids = usageEvents().map((e) => e.event_id);
  assert.deepEqual(ids.filter((id, i) => ids.indexOf(id) !== i), []);
});
