// Usage events reach the device in batches, masked, and survive a reload when they could not go.
import assert from 'node:assert/strict';
import { waitFor } from '../harness.mjs';

const SECRETS = ['abc123secret', 'tok-secret-1', 'hub-secret-2', '13812345678', 'sk-live1234567890'];

export const tests = [
  {
    name: 'usage batches arrive at the device, masked and catalogued',
    async run(h) {
      const { page } = await h.open({ clock: true });
      await page.locator('[data-testid="main-layout"]').waitFor({ timeout: 10000 });
      await page.locator('[data-nav="files"]').click();
      await page.evaluate((secrets) => {
        const [bearer, token, hub, phone, key] = secrets;
        queueMicrotask(() => {
          throw new Error(`boom Bearer ${bearer} ws://d/ws?token=${token}&mc=${hub} call ${phone} key ${key}`);
        });
      }, SECRETS);
      await page.clock.runFor(10000);
      await waitFor(() => h.usageEvents().some((e) => e.name === 'error.js'), { what: 'error.js' });
      const events = h.usageEvents();
      const error = events.find((e) => e.name === 'error.js');
      assert.match(error.props.message, /Bearer \*\*\*/);
      assert.match(error.props.message, /token=\*\*\*&mc=\*\*\*/);
      for (const body of h.usageBodies()) for (const secret of SECRETS) assert.ok(!body.includes(secret), `${secret} leaked`);
      const click = events.find((e) => e.name === 'nav.click');
      assert.deepEqual(click.props, { target: 'files', oem: 'quillmar' });
      const view = events.find((e) => e.name === 'page.view' && e.props.page === 'files');
      assert.equal(view.props.from, 'home');
      for (const e of events) {
        assert.equal(e.client_version, '2.2.2');
        assert.equal(e.platform, 'web');
        assert.match(e.event_id, /^[0-9a-f-]{36}$/);
      }
      const post = h.fake.requests().find((r) => r.path === '/api/events');
      assert.ok(post.headers.some(([k, v]) => k.toLowerCase() === 'authorization' && v.startsWith('Bearer ')));
    },
  },
  {
    name: 'a reload within 10 s posts no usage event twice',
    async run(h) {
      const { page } = await h.open();
      await page.locator('[data-testid="main-layout"]').waitFor({ timeout: 10000 });
      await page.clock.install();
      await page.reload();
      await page.locator('[data-testid="main-layout"]').waitFor({ timeout: 10000 });
      await page.clock.runFor(10000);
      // Chromium drops a kept-alive post that needs a CORS preflight when its page unloads, so here
      // only the second page's batch arrives; the real host delivers both (its own test).
      await waitFor(() => h.usageEvents().some((e) => e.name === 'perf.startup'), { what: 'the second page\'s events' });
      const ids = h.usageEvents().map((e) => e.event_id);
      assert.deepEqual(ids.filter((id, i) => ids.indexOf(id) !== i), []);
    },
  },
  {
    name: 'events that could not be sent are stored on page hide and sent by the next page',
    async run(h) {
      h.fake.script({ method: 'POST', path: '/api/events', times: 5, reply: { status: 503, json: { error: 'busy' } } });
      const { page } = await h.open();
      await page.locator('[data-testid="main-layout"]').waitFor({ timeout: 10000 });
      await page.locator('[data-nav="tasks"]').click();
      await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
      const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('qm.track.pending') ?? '[]'));
      assert.ok(stored.some((e) => e.name === 'nav.click' && e.props.target === 'tasks'));
      await waitFor(() => h.fake.requests().some((r) => r.path === '/api/events'), { what: 'the failed post' });
      h.fake.state.scripts.length = 0;
      await page.clock.install();
      await page.reload();
      await page.locator('[data-testid="main-layout"]').waitFor({ timeout: 10000 });
      assert.equal(await page.evaluate(() => localStorage.getItem('qm.track.pending')), null);
      await page.clock.runFor(10000);
      await waitFor(() => h.usageEvents().some((e) => e.name === 'nav.click' && e.props.target === 'tasks'), { what: 'the restored event' });
    },
  },
];
