// The canvas storage's device routes: versioned key-value writes with compare-and-set.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useLoggedInDevice } from './loggedInDevice.js';
import { addFile, filesData } from '../src/services/files.js';

let fake, token;
useLoggedInDevice((device, login) => {
  fake = device;
  token = login;
});

const kv = async (method, key, body) => {
  const reply = await fetch(`${fake.url}/api/apps/infinite-canvas/kv/${encodeURIComponent(key)}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: reply.status, json: await reply.json() };
};

test('key-value entries carry versions and a stale base_version is refused', async () => {
  assert.deepEqual((await kv('GET', 'a::__index__')).json, { found: false, key: 'a::__index__' });
  assert.equal((await kv('PUT', 'a::__index__', { value: '{}' })).json.version, 1);
  assert.equal((await kv('GET', 'a::__index__')).json.version, 1);
  assert.equal((await kv('PUT', 'a::__index__', { value: '{"x":"f1"}', base_version: 1 })).json.version, 2);
  const stale = await kv('PUT', 'a::__index__', { value: '{"y":"f2"}', base_version: 1 });
  assert.equal(stale.status, 409);
  assert.equal((await kv('GET', 'a::__index__')).json.value, '{"x":"f1"}');
});

test('canvas documents list, write, read and delete; a failing id answers 500', async () => {
  const call = async (method, path, body) => {
    const reply = await fetch(`${fake.url}${path}`, {
      method,
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return { status: reply.status, json: await reply.json() };
  };
  assert.equal((await call('PUT', '/api/canvas/c1?title=%E7%94%BB', { title: '画', nodes: [] })).status, 200);
  assert.deepEqual((await call('GET', '/api/canvas')).json, [{ id: 'c1', title: '画' }]);
  assert.deepEqual((await call('GET', '/api/canvas/c1')).json, { title: '画', nodes: [], id: 'c1' });
  fake.state.canvas.failingIds.push('c1');
  assert.equal((await call('GET', '/api/canvas/c1')).status, 500);
  fake.state.canvas.failingIds.length = 0;
  await call('DELETE', '/api/canvas/c1');
  assert.deepEqual((await call('GET', '/api/canvas')).json, []);
});

test('video concat joins stored clips in order into a new file and records the call', async () => {
  const { addFile } = await import('../src/services/files.js');
  const a = addFile(fake.state, { name: 'a.mp4', mime: 'video/mp4', content: Buffer.from('AA') });
  const b = addFile(fake.state, { name: 'b.mp4', mime: 'video/mp4', content: Buffer.from('BB') });
  const concat = (body) =>
    fetch(`${fake.url}/api/video/concat`, { method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
  const reply = await concat({ file_ids: [b.id, a.id], name: '合并视频.mp4' });
  assert.equal(reply.status, 200);
  const { file, subtitled } = await reply.json();
  assert.equal(subtitled, false);
  const bytes = await fetch(`${fake.url}/api/files/${file.slice('file:'.length)}/raw`, { headers: { Authorization: `Bearer ${token}` } });
  assert.equal(bytes.headers.get('content-type'), 'video/mp4');
  assert.equal(await bytes.text(), 'BBAA');
  assert.deepEqual(fake.state.files.concats, [{ file_ids: [b.id, a.id], name: '合并视频.mp4', subtitle_srt: undefined }]);
  const burnt = await concat({ file_ids: [a.id, b.id], name: '片-成片.mp4', subtitle_srt: '1\n' });
  assert.equal((await burnt.json()).subtitled, true);
  fake.state.files.burnsSubtitles = false;
  const old = await concat({ file_ids: [a.id, b.id], name: '片-成片.mp4', subtitle_srt: '1\n' });
  assert.equal((await old.json()).subtitled, false);
  for (const [body, status] of [
    [{ file_ids: [a.id], name: 'x.mp4' }, 400],
    [{ file_ids: [a.id, 'file-404'], name: 'x.mp4' }, 404],
  ]) assert.equal((await concat(body)).status, status);
});

test('platform generations run for a few looks, then give a stored video or the failure text', async () => {
  const call = async (method, path, body) => {
    const reply = await fetch(`${fake.url}${path}`, { method, headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: body && JSON.stringify(body) });
    return reply.json();
  };
  const { id } = await call('POST', '/api/generations', { type: 'video', model: 'kling-1', prompt: '海浪', params: { seconds: 5 } });
  const look = async () => (await call('GET', '/api/generations?type=video')).items.find((r) => r.id === id);
  assert.equal((await look()).status, 'running');
  const done = await look();
  assert.equal(done.status, 'success');
  const raw = await fetch(`${fake.url}/api/files/${done.result.video_url.slice('file:'.length)}/raw`, { headers: { Authorization: `Bearer ${token}` } });
  assert.equal(raw.headers.get('content-type'), 'video/mp4');
  fake.state.models.generations.failWith = '额度不足';
  const second = await call('POST', '/api/generations', { type: 'video', model: 'kling-1', prompt: 'x' });
  await call('GET', '/api/generations?type=video');
  const failed = (await call('GET', '/api/generations?type=video')).items.find((r) => r.id === second.id);
  assert.deepEqual([failed.status, failed.error_msg], ['failed', '额度不足']);
  assert.equal((await call('GET', '/api/generations?type=image')).items.length, 0);
  assert.equal((await call('POST', '/api/generations', {})).error, 'type and model are required');
});

test('platform image generations end as a stored picture, with a card that follows the record', async () => {
  const call = async (path, body) => {
    const reply = await fetch(`${fake.url}${path}`, { method: body ? 'POST' : 'GET', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: body && JSON.stringify(body) });
    return reply.json();
  };
  const { id } = await call('/api/generations', { type: 'image', model: 'gpt-image-2', prompt: '城市', params: {} });
  const card = async () => (await call('/api/generation-cards?type=image')).items.find((c) => c.generation_id === id);
  await call('/api/generations?type=image');
  assert.equal((await card()).status, 'pending');
  const done = (await call('/api/generations?type=image')).items.find((r) => r.id === id);
  assert.equal(done.status, 'success');
  assert.equal(done.result.video_url, undefined);
  const { status, file_id } = await card();
  assert.equal(status, 'success');
  assert.equal(done.result.image_url, `file:${file_id}`);
  const raw = await fetch(`${fake.url}/api/files/${file_id}/raw`, { headers: { Authorization: `Bearer ${token}` } });
  assert.equal(raw.headers.get('content-type'), 'image/png');
});
