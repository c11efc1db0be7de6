// The live channel against the fake device's socket: connect, reconnect after a drop, a quiet
// peer dropped after the staleness time (on Playwright's clock), and 4401.
import assert from 'node:assert/strict';
import { waitFor } from '../harness.mjs';

const liveDot = (page) => page.locator('[data-testid="live-dot"]');
const dotSays = async (page, connected) =>
  waitFor(async () => (await liveDot(page).getAttribute('data-connected')) === String(connected), { what: `live dot ${connected}` });

export const tests = [
  {
    name: 'the live channel connects with the device token and reconnects after a drop',
    async run(h) {
      const { page, token } = await h.open();
      await waitFor(() => h.fake.live.openCount() === 1, { what: 'a socket' });
      await dotSays(page, true);
      assert.deepEqual(h.fake.live.connections.map((c) => c.token), [token]);
      assert.equal(h.fake.live.connections[0].mc, '');
      h.fake.live.drop();
      await dotSays(page, false);
      await waitFor(() => h.fake.live.connections.length === 2 && h.fake.live.openCount() === 1, { what: 'the reconnect' });
      await dotSays(page, true);
    },
  },
  {
    name: 'in relay mode the socket goes through the hub with the hub token',
    async run(h) {
      const reply = await fetch(`${h.fake.url}/api/login`, { method: 'POST', body: JSON.stringify({ username: 'admin', password: 'secret' }) });
      const hubToken = (await reply.json()).token;
      const relayBase = `${h.fake.url}/api/relay/dev-1`;
      const { page, token } = await h.open({
        beforeLoad: ({ context }) =>
          context.addInitScript(
            ({ base, hub }) => {
              localStorage.setItem('device.apiBase', base);
              localStorage.setItem('device.relay', '1');
              localStorage.setItem('device.id', 'dev-1');
              localStorage.setItem('mc.token', hub);
            },
            { base: relayBase, hub: hubToken },
          ),
      });
      await waitFor(() => h.fake.live.openCount() === 1, { what: 'a relayed socket' });
      const [connection] = h.fake.live.connections;
      assert.equal(connection.target, `/api/relay/dev-1/ws?token=${token}&mc=${hubToken}`);
      await dotSays(page, true);
      const me = h.fake.requests().find((r) => r.path === '/api/relay/dev-1/api/auth/me');
      assert.ok(me.headers.some(([k, v]) => k.toLowerCase() === 'x-mc-token' && v === hubToken));
    },
  },
  {
    name: 'a socket quiet for 70 s after a pong is dropped and opened again',
    async run(h) {
      let pongs = 0;
      const countPongs = ({ page }) =>
        page.on('websocket', (ws) => ws.on('framereceived', ({ payload }) => (pongs += /"pong"/.test(payload) ? 1 : 0)));
      const { page } = await h.open({ clock: true, beforeLoad: countPongs });
      await waitFor(() => h.fake.live.openCount() === 1, { what: 'a socket' });
      await page.clock.runFor(25000);
      await waitFor(() => pongs > 0, { what: 'the pong at the page' });
      await page.evaluate(() => 0); // the page's message task runs before this one
      h.fake.live.setMode('silent');
      await page.clock.runFor(75000);
      await dotSays(page, false);
      h.fake.live.setMode('normal');
      await page.clock.runFor(2000);
      await waitFor(() => h.fake.live.connections.length === 2 && h.fake.live.openCount() === 1, { what: 'the reconnect' });
      await dotSays(page, true);
      await page.clock.runFor(10000);
      await waitFor(() => h.usageEvents().some((e) => e.name === 'net.ws' && e.props.state === 'stale'), { what: 'net.ws stale' });
      const reconnected = () => h.usageEvents().find((e) => e.name === 'net.ws' && e.props.state === 'reconnected');
      await waitFor(() => reconnected() !== undefined, { what: 'net.ws reconnected' });
      assert.equal(reconnected().props.attempt, 1);
    },
  },
  {
    name: 'a device that never answers pings is never called stale',
    async run(h) {
      h.fake.live.setMode('silent');
      const { page } = await h.open({ clock: true });
      await waitFor(() => h.fake.live.openCount() === 1, { what: 'a socket' });
      await page.clock.runFor(5 * 60000);
      await page.waitForTimeout(100);
      assert.equal(h.fake.live.connections.length, 1);
      assert.ok(h.fake.live.received.filter((f) => f.type === 'ping').length >= 10);
      await dotSays(page, true);
    },
  },
  {
    name: 'close code 4401 ends the device session without reconnecting',
    async run(h) {
      const { page } = await h.open();
      await waitFor(() => h.fake.live.openCount() === 1, { what: 'a socket' });
      h.fake.live.drop(4401);
      await page.locator('[data-slot="sign-in"]').waitFor({ state: 'visible', timeout: 10000 });
      await page.waitForTimeout(2500);
      assert.equal(h.fake.live.connections.length, 1);
      assert.equal(await page.evaluate(() => localStorage.getItem('agent.token')), null);
    },
  },
];
