import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';

import { startFakeDevice } from '../src/index.js';
import { addFile } from '../src/services/files.js';
import { PNG } from '../src/services/mediaFixtures.js';

let fake;
before(async () => {
  fake = await startFakeDevice();
});
after(() => fake.close());
beforeEach(() => fake.reset());

async function post(path, body, headers = {}) {
  const r = await fetch(fake.url + path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...headers },
    body: JSON.stringify(body),
  });
  return { status: r.status, json: await r.json() };
}

test('device password login issues a session that opens the app routes', async () => {
  const login = await post('/api/auth/login', { username: 'admin', password: 'secret', client_id: 'c' });
  assert.equal(login.status, 200);
  const arch = await fetch(`${fake.url}/api/apps/dev/arch`, { headers: { Authorization: `Bearer ${login.json.token}` } });
  assert.deepEqual(await arch.json(), { arch: 'arm64' });
  const refused = await fetch(`${fake.url}/api/apps/dev/arch`);
  assert.equal(refused.status, 401);
});

test('the relay admits hub tokens only and strips its prefix', async () => {
  const hub = await post('/api/login', { username: 'admin', password: 'secret' });
  const body = { username: 'admin', password: 'secret' };
  assert.equal((await post('/api/relay/dev1/api/auth/login', body)).status, 401);
  const relayed = await post('/api/relay/dev1/api/auth/login', body, { 'X-MC-Token': hub.json.token });
  assert.equal(relayed.status, 200);
  assert.match(relayed.json.token, /^device-tok-/);
});

test('Home sign-in per account system, exchanged at the device', async () => {
  const wrongSystem = await post('/api/v1/auth/login/password?code=KVT', { phone: '13800000000', password: 'secret' });
  assert.notEqual(wrongSystem.json.code, 0);
  const home = await post('/api/v1/auth/login/password', { phone: '13800000000', password: 'secret' });
  assert.equal(home.json.code, 0);
  const device = await post('/api/auth/login/home-token', { token: home.json.data.token });
  assert.equal(device.status, 200);
});

test('scripted replies are consumed in order and requests are logged', async () => {
  fake.script({ method: 'GET', path: '/x', reply: { status: 502, body: '<html>bad</html>' } });
  fake.script({ method: 'GET', path: '/x', reply: { status: 302, redirect: '/y' } });
  assert.equal((await fetch(`${fake.url}/x`)).status, 502);
  assert.equal((await fetch(`${fake.url}/x`, { redirect: 'manual' })).status, 302);
  assert.equal((await fetch(`${fake.url}/x`)).status, 404);
  assert.deepEqual(
    fake.requests().map((r) => r.target),
    ['/x', '/x', '/x'],
  );
});

test('the control API works over HTTP', async () => {
  await fetch(`${fake.url}/__control/state`, { method: 'POST', body: JSON.stringify({ arch: 'amd64' }) });
  assert.equal(fake.state.arch, 'amd64');
  await fetch(`${fake.url}/__control/script`, {
    method: 'POST',
    body: JSON.stringify({ path: '/z', reply: { json: { ok: 1 } } }),
  });
  assert.deepEqual(await (await fetch(`${fake.url}/z`)).json(), { ok: 1 });
  const log = await (await fetch(`${fake.url}/__control/requests`)).json();
  assert.equal(log.at(-1).path, '/z');
});

test('media addresses load without headers, as page elements fetch them; through the relay they need `mc`', async () => {
  const file = addFile(fake.state, { name: 'a.png', mime: 'image/png', size: PNG.length, content: PNG });
  const direct = await fetch(`${fake.url}/api/files/${file.id}/raw`);
  assert.equal(direct.status, 200);
  assert.equal(direct.headers.get('content-type'), 'image/png');
  assert.deepEqual(Buffer.from(await direct.arrayBuffer()), PNG);
  assert.equal((await fetch(`${fake.url}/api/files/${file.id}/poster`)).status, 200);
  assert.equal((await fetch(`${fake.url}/api/files`)).status, 401);
  const hub = await post('/api/login', { username: 'admin', password: 'secret' });
  assert.equal((await fetch(`${fake.url}/api/relay/dev1/api/files/${file.id}/raw`)).status, 401);
  assert.equal((await fetch(`${fake.url}/api/relay/dev1/api/files/${file.id}/raw?mc=${hub.json.token}`)).status, 200);
});

test('the outside listener serves a published file to any origin, and a later text replaces it', async () => {
  const read = async () => {
    const r = await fetch(`${fake.foreign.url}/plugins/p.js`, { headers: { Origin: 'http://127.0.0.1:1' } });
    return [r.status, r.headers.get('content-type'), r.headers.get('access-control-allow-origin'), await r.text()];
  };
  assert.equal((await fetch(`${fake.foreign.url}/plugins/p.js`)).status, 404);
  fake.foreign.publish('/plugins/p.js', 'export default 1;');
  assert.deepEqual(await read(), [200, 'text/javascript; charset=utf-8', '*', 'export default 1;']);
  fake.foreign.publish('/plugins/p.js', 'export default 2;');
  assert.equal((await read())[3], 'export default 2;');
});
