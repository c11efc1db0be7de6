// Usage events across a reload in the real pollux: the page that goes away posts what it holds
// with a kept-alive request and saves a copy; the next page sends none of them a second time and
// loses none.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { MAIN_LAYOUT_SHOWN, signIn, startStage, until as untilWithin } from '../../../desktop/tests/webhost_e2e/stage.mjs';

const binary = process.env.POLLUX_BINARY;
let stage, driver, fake;
const until = (check, what) => untilWithin(check, what, 30000);

let seenBefore = 0;
const usageEvents = () =>
  fake
    .requests()
    .slice(seenBefore)
    .filter((r) => r.method === 'POST' && r.path === '/api/events')
    .flatMap((r) => JSON.parse(r.body).events);

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-usage-');
  ({ driver, device: fake } = stage);
});

after(() => stage?.stop());

test('a reload within 10 s posts no usage event twice and loses none', async () => {
  const mainLayout = () => driver.execute(MAIN_LAYOUT_SHOWN);
  await signIn(driver, fake);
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
