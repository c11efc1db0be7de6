// Device workflow runs and the file extras canvases use: last frames and asset metadata.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useLoggedInDevice } from './loggedInDevice.js';
import { addFile } from '../src/services/files.js';
import { workflowData } from '../src/services/workflows.js';

let fake, token;
useLoggedInDevice((device, login) => {
  fake = device;
  token = login;
});

const call = async (method, path, body) => {
  const reply = await fetch(`${fake.url}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const type = reply.headers.get('content-type') ?? '';
  return { status: reply.status, type, body: type.includes('json') ? await reply.json() : Buffer.from(await reply.arrayBuffer()) };
};

const steps = [
  { id: 'config:a', type: 'image', model: 'm', prompt: 'p', params: '{}', inputs: [], node_id: 'a' },
  { id: 'merge:m', inputs: [{ step: 'config:a', index: 0 }], name: '合并视频.mp4', node_id: 'm' },
];

test('a run advances one step per poll, with PNG and MP4 outputs, and is listed by canvas', async () => {
  const { body } = await call('POST', '/api/workflow-runs', { project_id: 'c1', steps });
  assert.deepEqual(workflowData(fake.state).runs[0].steps, steps);
  const first = (await call('GET', `/api/workflow-runs/${body.id}`)).body;
  assert.deepEqual(first.results.map((r) => r.status), ['success', 'pending']);
  assert.equal(first.status, 'running');
  const second = (await call('GET', `/api/workflow-runs/${body.id}`)).body;
  assert.equal(second.status, 'success');
  const [png, mp4] = second.results.map((r) => r.outputs[0].slice('file:'.length));
  assert.equal((await call('GET', `/api/files/${png}/raw`)).type, 'image/png');
  assert.equal((await call('GET', `/api/files/${mp4}/raw`)).type, 'video/mp4');
  assert.deepEqual((await call('GET', '/api/workflow-runs?project_id=c1')).body.map((r) => r.id), [body.id]);
  assert.deepEqual((await call('GET', '/api/workflow-runs?project_id=other')).body, []);
});

test('a scripted failure stops the run and skips the rest; stop ends a run unless refused; a create switch fails POSTs', async () => {
  workflowData(fake.state).failSteps['config:a'] = '额度不足';
  const failing = (await call('POST', '/api/workflow-runs', { project_id: 'c1', steps })).body.id;
  const failed = (await call('GET', `/api/workflow-runs/${failing}`)).body;
  assert.equal(failed.status, 'error');
  assert.deepEqual(failed.results.map((r) => [r.status, r.error]), [['error', '额度不足'], ['skipped', '']]);

  workflowData(fake.state).failSteps = {};
  const stopping = (await call('POST', '/api/workflow-runs', { project_id: 'c1', steps })).body.id;
  workflowData(fake.state).failStop = '设备忙';
  assert.deepEqual(await call('POST', `/api/workflow-runs/${stopping}/stop`, {}), { status: 500, type: 'application/json', body: { error: '设备忙' } });
  workflowData(fake.state).failStop = '';
  assert.equal((await call('POST', `/api/workflow-runs/${stopping}/stop`, {})).status, 200);
  assert.equal((await call('GET', `/api/workflow-runs/${stopping}`)).body.status, 'stopped');

  workflowData(fake.state).failCreate = true;
  assert.equal((await call('POST', '/api/workflow-runs', { project_id: 'c1', steps })).status, 500);
  assert.equal((await call('POST', '/api/workflow-runs', { project_id: 'c1', steps: [] })).status, 500);
});

test('videos have a 64 × 36 last frame; pictures none; file metadata keeps title, tags and source', async () => {
  const video = addFile(fake.state, { name: 'v.mp4', mime: 'video/mp4' });
  const picture = addFile(fake.state, { name: 'p.png', mime: 'image/png' });
  const frame = await call('GET', `/api/files/${video.id}/lastframe`);
  assert.equal(frame.type, 'image/png');
  assert.deepEqual([frame.body.readUInt32BE(16), frame.body.readUInt32BE(20)], [64, 36]);
  assert.equal((await call('GET', `/api/files/${picture.id}/lastframe`)).status, 404);
  await call('PUT', `/api/files/${picture.id}`, { title: '封面', tags: ['a', 1, 'b'], source: 'Canvas' });
  const listed = (await call('GET', '/api/files')).body;
  const files = Array.isArray(listed) ? listed : listed.files ?? listed.items;
  assert.deepEqual(
    files.filter((f) => f.id === picture.id).map(({ title, tags, source }) => ({ title, tags, source })),
    [{ title: '封面', tags: ['a', 'b'], source: 'Canvas' }],
  );
});
