// The demo data set: the sign-in path the interface takes reaches a device with content, and a fake
// started without it stays empty.
import assert from 'node:assert/strict';
import { after, test } from 'node:test';

import { DEMO_ACCOUNT, startFakeDevice } from '../src/index.js';

const fakes = [];
after(() => Promise.all(fakes.map((f) => f.close())));

async function start(options) {
  const fake = await startFakeDevice(options);
  fakes.push(fake);
  const call = async (method, path, { body, token } = {}) => {
    const r = await fetch(fake.url + path, {
      method,
      headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
      body: body && JSON.stringify(body),
    });
    return r.json();
  };
  return { fake, call };
}

test('the demo account signs in to Home, finds its device there and signs in to it', async () => {
  const { fake, call } = await start({ demo: true });
  const home = await call('POST', '/api/v1/auth/login/password?code=quillmar', { body: DEMO_ACCOUNT });
  assert.equal(home.code, 0);
  const token = home.data.token;
  assert.equal((await call('GET', '/api/v1/user/detail', { token })).data.user.phone, DEMO_ACCOUNT.phone);
  const devices = (await call('GET', '/api/v1/device/my', { token })).data;
  assert.deepEqual(
    devices.map((d) => [d.address, d.online]),
    [[fake.url, true]],
  );
  const device = await call('POST', '/api/auth/login', { body: { username: DEMO_ACCOUNT.phone, password: DEMO_ACCOUNT.password } });
  assert.equal(device.user.username, DEMO_ACCOUNT.phone);
  const agents = await call('GET', '/api/agents', { token: device.token });
  const sessions = await call('GET', '/api/sessions', { token: device.token });
  const topics = await call('GET', '/api/topics', { token: device.token });
  assert.ok(agents.length > 0 && sessions.length > 0 && topics.length > 0);
  // every session and topic belongs to something that exists
  assert.ok(sessions.every((s) => agents.some((a) => a.id === s.agent_id)));
  assert.ok(topics.every((t) => sessions.some((s) => s.id === t.session_id)));
  // the tasks tab opens on this month's plans
  const now = new Date();
  const month = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}`;
  const calendar = await call('GET', `/api/tasks/calendar?month=${month}`, { token: device.token });
  assert.ok(calendar.plans.length > 0);
  // the content-creation tab opens on canvases and a call log
  const canvases = await call('GET', '/api/canvas', { token: device.token });
  assert.ok(canvases.length >= 2);
  const first = await call('GET', `/api/canvas/${canvases[0].id}`, { token: device.token });
  assert.ok(first.nodes.length > 0 && first.nodes.every((n) => n.id && n.type && n.position));
  assert.ok((await call('GET', '/api/generation-logs?limit=300', { token: device.token })).items.length > 0);
});

test('Home account reads need a Home token', async () => {
  const { call } = await start({ demo: true });
  assert.notEqual((await call('GET', '/api/v1/device/my', { token: 'home-tok-999' })).code, 0);
  assert.notEqual((await call('GET', '/api/v1/user/detail')).code, 0);
});

test('a fake started without the demo set knows no demo account and no device', async () => {
  const { call } = await start();
  assert.notEqual((await call('POST', '/api/v1/auth/login/password?code=quillmar', { body: DEMO_ACCOUNT })).code, 0);
  const home = await call('POST', '/api/v1/auth/login/password', { body: { phone: '13800000000', password: 'secret' } });
  assert.deepEqual((await call('GET', '/api/v1/device/my', { token: home.data.token })).data, []);
});
