// Messages, the page's direct tools and the scripted chat runs.
import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';
import WebSocket from 'ws';
import { startFakeDevice } from '../src/index.js';
import { pickScenario, SCENARIOS } from '../src/chat-scenarios.js';
import { calculate } from '../src/services/messages.js';

let fake, token;

before(async () => {
  fake = await startFakeDevice();
  const reply = await fetch(`${fake.url}/api/auth/login`, { method: 'POST', body: JSON.stringify({ username: 'admin', password: 'secret' }) });
  token = (await reply.json()).token;
});
beforeEach(() => {
  fake.state.messages.length = 0;
  fake.chat.reset();
});
after(() => fake.close());

const call = (method, path, body) =>
  fetch(`${fake.url}${path}`, { method, headers: { Authorization: `Bearer ${token}` }, body: body && JSON.stringify(body) }).then(async (r) => [r.status, await r.json()]);

async function until(check) {
  while (!check()) await new Promise((r) => setImmediate(r));
}

async function socket() {
  const ws = new WebSocket(`${fake.url.replace('http', 'ws')}/ws?token=${token}`);
  const frames = [];
  ws.on('message', (data) => frames.push(JSON.parse(String(data))));
  await new Promise((resolve, reject) => {
    ws.on('open', resolve);
    ws.on('error', reject);
  });
  return { ws, frames, send: (f) => ws.send(JSON.stringify(f)) };
}

test('messages: create, 409 on a known id, list by topic and thread, update and delete', async () => {
  assert.equal((await call('POST', '/api/messages', { id: 'm1', topic_id: 'T', thread_id: '', role: 'user', content: [] }))[0], 200);
  assert.deepEqual(await call('POST', '/api/messages', { id: 'm1', topic_id: 'T' }), [409, { error: { message: '消息 id 已存在' } }]);
  await call('POST', '/api/messages', { id: 'm2', topic_id: 'T', thread_id: 'th', role: 'user' });
  assert.deepEqual((await call('GET', '/api/messages?topic_id=T&thread_id='))[1].map((m) => m.id), ['m1']);
  assert.equal((await call('PUT', '/api/messages/m1', { content: [{ type: 'text', text: 'x' }] }))[1].content[0].text, 'x');
  assert.equal((await call('DELETE', '/api/messages/m1'))[0], 200);
  assert.equal((await call('GET', '/api/messages/m1'))[0], 404);
});

test('tools: calc and memory', async () => {
  assert.deepEqual((await call('POST', '/api/tools/run', { tool: 'calc', args: { expression: '(1+2)*4-6/3' } }))[1], { result: 10 });
  assert.ok((await call('POST', '/api/tools/run', { tool: 'calc', args: { expression: '1+process' } }))[1].error);
  await call('POST', '/api/tools/run', { tool: 'mem_save', args: { key: 'k', value: 'v' } });
  assert.deepEqual((await call('POST', '/api/tools/run', { tool: 'mem_get', args: { key: 'k' } }))[1], { result: 'v' });
  assert.throws(() => calculate('2**3'));
});

test('a chat plays the default scenario with the ids filled in', async () => {
  const { ws, frames, send } = await socket();
  send({ type: 'chat', conv_id: 'T', topic_id: 'T', input: 'hi', reply_message_id: 'r1' });
  await until(() => frames.some((f) => f.type === 'done'));
  assert.deepEqual(frames.map((f) => f.type), ['heartbeat', 'assistant.reasoning', 'assistant.reasoning', 'tool.call', 'tool.progress', 'tool.result', 'assistant.delta', 'assistant.delta', 'done']);
  assert.ok(frames.every((f) => f.conv_id === 'T' && f.topic_id === 'T' && f.trace_id));
  ws.close();
});

test('the device stores the reply before done, and cancel ends a silent run', async () => {
  fake.chat.configure({ deviceStoresReply: true });
  const { ws, frames, send } = await socket();
  send({ type: 'chat', conv_id: 'T', topic_id: 'T', input: 'hi', reply_message_id: 'r1' });
  await until(() => frames.some((f) => f.type === 'done'));
  assert.equal(fake.state.messages[0].content[0].text, '你好，世界');
  send({ type: 'chat', conv_id: 'T', topic_id: 'T', input: '不要回复' });
  await until(() => frames.length === 10);
  send({ type: 'chat.cancel', topic_id: 'T' });
  await until(() => frames.length === 11);
  assert.deepEqual(frames[10], { type: 'done', finish: 'cancelled', conv_id: 'T', topic_id: 'T', trace_id: 'fake-trace-2' });
  ws.close();
});

test('delegated tasks are told apart by the index their conversation id ends with, whatever the batch id holds', () => {
  const first = { match: { conv_ends_with: '#0' }, steps: [] };
  const second = { match: { conv_ends_with: '#1' }, steps: [] };
  const chat = { scenarios: [first, second] };
  for (const [convId, expected] of [
    ['t#delegate#1c94-ab#0', first],
    ['t#delegate#0a1b-cd#1', second],
    ['t#delegate#7f00-ee#0', first],
  ])
    assert.equal(pickScenario(chat, { type: 'chat', conv_id: convId }), expected, convId);
  assert.equal(pickScenario(chat, { type: 'chat', conv_id: 't#delegate#1c94-ab#01' }), SCENARIOS.default);
});

test('steering answers per the switch', async () => {
  const { ws, frames, send } = await socket();
  send({ type: 'chat.steer', conv_id: 'T', steer_id: 's1' });
  await until(() => frames.length === 2);
  fake.chat.configure({ steer: { mode: 'return', reason: 'has_images' } });
  send({ type: 'chat.steer', conv_id: 'T', steer_id: 's2' });
  await until(() => frames.length === 4);
  assert.deepEqual(frames.map((f) => [f.type, f.steer_id, f.reason]), [
    ['chat.steer.accepted', 's1', undefined],
    ['chat.steer.applied', 's1', undefined],
    ['chat.steer.accepted', 's2', undefined],
    ['chat.steer.returned', 's2', 'has_images'],
  ]);
  ws.close();
});
