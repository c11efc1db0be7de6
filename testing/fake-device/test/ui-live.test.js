// The web interface's routes: CORS, the shell's data, and the live socket's rules.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import WebSocket from 'ws';
import { startFakeDevice } from '../src/index.js';

let fake, token;

before(async () => {
  fake = await startFakeDevice();
  const reply = await fetch(`${fake.url}/api/auth/login`, { method: 'POST', body: JSON.stringify({ username: 'admin', password: 'secret' }) });
  token = (await reply.json()).token;
});
after(() => fake.close());

function open(query) {
  const ws = new WebSocket(`${fake.url.replace('http', 'ws')}/ws${query}`);
  const frames = [];
  ws.on('message', (data) => frames.push(JSON.parse(String(data))));
  const closed = new Promise((resolve) => ws.on('close', (code) => resolve(code)));
  const opened = new Promise((resolve, reject) => {
    ws.on('open', resolve);
    ws.on('error', reject);
  });
  return { ws, frames, closed, opened };
}

// Resolves once `check()` holds; the test's own time limit ends a wait that never does.
async function until(check) {
  while (!check()) await new Promise((resolve) => setTimeout(resolve, 2));
}

test('a preflight from another origin is allowed, and replies carry the origin', async () => {
  const preflight = await fetch(`${fake.url}/api/agents`, {
    method: 'OPTIONS',
    headers: { Origin: 'http://127.0.0.1:9', 'Access-Control-Request-Headers': 'authorization' },
  });
  assert.equal(preflight.status, 204);
  assert.equal(preflight.headers.get('access-control-allow-origin'), 'http://127.0.0.1:9');
  const me = await fetch(`${fake.url}/api/auth/me`, { headers: { Origin: 'http://127.0.0.1:9', Authorization: `Bearer ${token}` } });
  assert.equal(me.headers.get('access-control-allow-origin'), 'http://127.0.0.1:9');
  assert.equal((await me.json()).user.username, 'admin');
});

test('the brand manifest answers for its code only', async () => {
  assert.equal((await (await fetch(`${fake.url}/api/v1/oem/manifest?code=quillmar`)).json()).code, 0);
  assert.equal((await (await fetch(`${fake.url}/api/v1/oem/manifest?code=other`)).json()).code, 40400);
});

test('a bad token is closed with 4401', async () => {
  const { closed } = open('?token=nope');
  assert.equal(await closed, 4401);
});

test('pings are answered, silenced, and pushed frames arrive', async () => {
  const { ws, frames, opened } = open(`?token=${token}`);
  await opened;
  const receivedBefore = fake.live.received.length;
  ws.send(JSON.stringify({ type: 'ping' }));
  await until(() => frames.length === 1);
  assert.deepEqual(frames, [{ type: 'pong' }]);
  fake.live.setMode('silent');
  ws.send(JSON.stringify({ type: 'ping' }));
  // Once the fake has taken the second ping, a pong would travel ahead of the pushed frame.
  await until(() => fake.live.received.length === receivedBefore + 2);
  assert.equal(fake.live.push({ type: 'task_done', task_id: 't' }), 1);
  await until(() => frames.length === 2);
  assert.deepEqual(frames, [{ type: 'pong' }, { type: 'task_done', task_id: 't' }]);
  fake.live.setMode('normal');
  ws.close();
});

test('dropped mode cuts open sockets and refuses new ones', async () => {
  const first = open(`?token=${token}`);
  await first.opened;
  fake.live.setMode('dropped');
  assert.equal(await first.closed, 1006);
  const second = open(`?token=${token}`);
  await assert.rejects(second.opened);
  fake.live.setMode('normal');
});
