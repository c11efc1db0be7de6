// Memories and conversation creation: settings failures, edit statuses, forgetting, ensure-master, agents.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startFakeDevice } from '../src/index.js';
import { memoryData } from '../src/services/memories.js';

let fake, token;

before(async () => {
  fake = await startFakeDevice();
  const reply = await fetch(`${fake.url}/api/auth/login`, { method: 'POST', body: JSON.stringify({ username: 'admin', password: 'secret' }) });
  token = (await reply.json()).token;
});
after(() => fake.close());

const call = async (method, path, body) => {
  const reply = await fetch(`${fake.url}${path}`, { method, headers: { Authorization: `Bearer ${token}` }, body: body && JSON.stringify(body) });
  return { status: reply.status, body: await reply.json() };
};

test('lists by category, refuses settings when told, and edits by status', async () => {
  assert.deepEqual((await call('GET', '/api/memories?category=context')).body.map((m) => m.id), ['m2']);
  memoryData(fake.state).settingsFail = true;
  assert.equal((await call('PUT', '/api/memories/settings', { auto_review: false })).status, 503);
  assert.equal((await call('GET', '/api/memories/settings')).body.auto_review, true);
  memoryData(fake.state).editStatus = 400;
  assert.equal((await call('PUT', '/api/memories/m1', { content: 'x' })).body.error, '内容不能超过 200 字');
  memoryData(fake.state).editStatus = 200;
  assert.equal((await call('PUT', '/api/memories/m1', { content: '新内容' })).body.content, '新内容');
  await call('DELETE', '/api/memories/m2');
  assert.equal((await call('GET', '/api/memories')).body.length, 1);
});

test('ensure-master answers the master agent and sessions are created for an agent', async () => {
  assert.equal((await call('POST', '/api/agents/ensure-master')).body.role, 'master');
  const created = await call('POST', '/api/sessions', { agent_id: 'boss', title: '语音对话' });
  assert.equal(created.body.title, '语音对话');
  assert.equal((await call('POST', '/api/sessions', {})).status, 400);
  const group = await call('POST', '/api/sessions', { title: '群' });
  assert.equal(group.status, 200);
  assert.equal(group.body.agent_id, undefined);
});

test('agents are created with a name and updated in place; bad input is refused', async () => {
  const created = await call('POST', '/api/agents', { name: '写作', model: 'm1' });
  assert.deepEqual([created.body.name, created.body.model, created.body.skills], ['写作', 'm1', []]);
  assert.equal((await call('POST', '/api/agents', { name: ' ' })).status, 400);
  const updated = await call('PUT', `/api/agents/${created.body.id}`, { skills: ['search'], id: 'other' });
  assert.deepEqual([updated.body.id, updated.body.skills], [created.body.id, ['search']]);
  assert.equal((await call('PUT', `/api/agents/${created.body.id}`, { skills: 'search' })).status, 400);
  assert.equal((await call('PUT', '/api/agents/nobody', { skills: [] })).status, 404);
  assert.deepEqual((await call('GET', `/api/agents/${created.body.id}`)).body.skills, ['search']);
});
