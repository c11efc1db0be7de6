// The device's task routes: fixed names before ids, the tree, operations recorded, deletion and dependencies.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startFakeDevice } from '../src/index.js';
import { taskData } from '../src/services/tasks.js';

let fake, token;

async function signIn() {
  const reply = await fetch(`${fake.url}/api/auth/login`, { method: 'POST', body: JSON.stringify({ username: 'admin', password: 'secret' }) });
  token = (await reply.json()).token;
}

async function resetFake() {
  fake.reset();
  await signIn();
}

before(async () => {
  fake = await startFakeDevice();
  await signIn();
});
after(() => fake.close());

async function call(method, path, body) {
  const reply = await fetch(`${fake.url}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: reply.status, body: await reply.json() };
}

test('the calendar is not taken for a task id, and answers only plans of the month', async () => {
  const june = await call('GET', '/api/tasks/calendar?month=2024-06');
  assert.equal(june.status, 200);
  assert.ok(june.body.plans.some((plan) => plan.id === 'month-end'));
  const july = await call('GET', '/api/tasks/calendar?month=2024-07');
  assert.deepEqual(july.body.plans.map((plan) => plan.id), ['month-end']);
});

test('lists top-level tasks and children; unknown ids are 404', async () => {
  const roots = await call('GET', '/api/tasks?parent_id=ROOT&limit=200');
  assert.ok(roots.body.every((task) => !task.parent_task_id));
  const children = await call('GET', '/api/tasks?parent_id=day-2&limit=500');
  assert.deepEqual(children.body.map((task) => task.id), ['job-poster', 'job-article']);
  assert.equal((await call('GET', '/api/tasks/nope')).status, 404);
});

test('operations are recorded; batch deletion answers the deleted ids with their subtrees gone', async () => {
  await resetFake();
  taskData(fake.state).resumeMessage = '已恢复 2 个任务';
  assert.deepEqual((await call('POST', '/api/tasks/plan-paused/resume-tree')).body, { message: '已恢复 2 个任务' });
  await call('POST', '/api/tasks/job-article/resume', { input: 'wechat' });
  const deleted = await call('POST', '/api/tasks/batch-delete', { ids: ['plan-pending', 'ghost'] });
  assert.deepEqual(deleted.body, { ids: ['plan-pending'] });
  assert.equal((await call('GET', '/api/tasks/job-files')).status, 404);
  assert.deepEqual(
    taskData(fake.state).calls.map((c) => [c.name, c.id]),
    [['resume-tree', 'plan-paused'], ['resume', 'job-article'], ['batch-delete', '']],
  );
});

test('dependencies are added and removed by upstream id', async () => {
  await resetFake();
  assert.deepEqual((await call('GET', '/api/tasks/dep-c/deps')).body, { upstream: ['dep-a'], downstream: ['dep-b'] });
  await call('POST', '/api/tasks/dep-a/deps', { depends_on: 'job-files' });
  await call('DELETE', '/api/tasks/dep-c/deps/dep-a');
  assert.deepEqual((await call('GET', '/api/tasks/dep-a/deps')).body.upstream, ['job-files']);
  assert.deepEqual((await call('GET', '/api/tasks/dep-c/deps')).body.upstream, []);
});
