// The settings area's routes: trace filters and cursors, trace media, the update status script and
// the payment order that turns paid.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useLoggedInDevice } from './loggedInDevice.js';
import { IMAGE_SHA, traceFixtures, traceMediaFixtures } from '../src/fixtures/traces.js';
import { defaultSystemData } from '../src/services/system.js';

let fake, token;
useLoggedInDevice((device, login) => {
  fake = device;
  token = login;
});

const device = async (path) => {
  const reply = await fetch(`${fake.url}${path}`, { headers: { Authorization: `Bearer ${token}` } });
  return { status: reply.status, type: reply.headers.get('content-type'), json: reply.headers.get('content-type')?.includes('json') ? await reply.json() : null };
};

test('traces filter by status, kind, agent, minimum duration and time, and page with a cursor', async () => {
  const now = Date.now();
  fake.state.traces.push(...traceFixtures(now, 8));
  const ids = async (query) => (await device(`/api/traces?${query}`)).json.items.map((t) => t.trace_id);
  assert.deepEqual(await ids('status=error'), ['tr-rich', 'tr-plain-4', 'tr-plain-8']);
  assert.deepEqual(await ids('root_kind=cron&agent_id=writer'), ['tr-plain-3']);
  assert.deepEqual(await ids('min_duration_ms=3500'), ['tr-rich', 'tr-plain-7', 'tr-plain-8']);
  const since = new Date(now - 20 * 60_000).toISOString().replace(/\.\d{3}Z$/, 'Z');
  assert.deepEqual(await ids(`since=${since}`), ['tr-rich', 'tr-plain-1']);
  const first = (await device('/api/traces?limit=4')).json;
  assert.equal(first.next_cursor, '4');
  const last = (await device('/api/traces?limit=4&cursor=8')).json;
  assert.deepEqual([last.items.length, last.next_cursor], [1, '']);
});

test('trace media answer their bytes, and unknown ones 404', async () => {
  fake.state.traces.push(...traceFixtures());
  fake.state.traceMedia = traceMediaFixtures();
  const found = await device(`/api/traces/tr-rich/media/${IMAGE_SHA}`);
  assert.deepEqual([found.status, found.type], [200, 'image/png']);
  assert.equal((await device('/api/traces/tr-rich/media/nope')).status, 404);
});

test('update status answers follow the script and the last repeats', async () => {
  fake.state.system = { ...defaultSystemData(), statusAnswers: [{ fail: 502 }, { running: true }, { running: false, result: 'failed' }] };
  const seen = [];
  for (let i = 0; i < 4; i += 1) {
    const reply = await device('/api/system/update/status');
    seen.push(reply.status === 200 ? (reply.json.result ?? 'running') : reply.status);
  }
  assert.deepEqual(seen, [502, 'running', 'failed', 'failed']);
});

test('a new payment order reads pending, then paid after the set number of polls', async () => {
  const created = await fetch(`${fake.url}/api/v1/payment/orders`, { method: 'POST', body: JSON.stringify({ amount: 100, client_order_no: 'po1' }) });
  const order = (await created.json()).data;
  assert.equal(order.status, 'pending');
  assert.match(order.qr_code, /^weixin:\/\//);
  const statuses = [];
  for (let i = 0; i < 3; i += 1) {
    const reply = await fetch(`${fake.url}/api/v1/payment/orders/${order.order_no}`);
    statuses.push((await reply.json()).data.status);
  }
  assert.deepEqual(statuses, ['pending', 'pending', 'paid']);
  const invalid = await fetch(`${fake.url}/api/v1/payment/orders`, { method: 'POST', body: JSON.stringify({ amount: 7, client_order_no: 'po2' }) });
  assert.equal((await invalid.json()).data.error_code, 'order_invalid');
});
