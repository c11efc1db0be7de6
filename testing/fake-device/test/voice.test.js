// The voice routes: the scripted transcript and a completion streamed in pieces ending with [DONE].
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startFakeDevice } from '../src/index.js';
import { voiceData } from '../src/services/voice.js';

let fake, token;

before(async () => {
  fake = await startFakeDevice();
  const reply = await fetch(`${fake.url}/api/auth/login`, { method: 'POST', body: JSON.stringify({ username: 'admin', password: 'secret' }) });
  token = (await reply.json()).token;
});
after(() => fake.close());

test('transcribes a multipart upload into the scripted text', async () => {
  const form = new FormData();
  form.append('file', new Blob([new Uint8Array(2000)]), 'voice.webm');
  form.append('duration_seconds', '1.25');
  const reply = await fetch(`${fake.url}/api/audio/transcriptions`, { method: 'POST', headers: { Authorization: `Bearer ${token}` }, body: form });
  assert.equal((await reply.json()).text, '打开社区页面');
  assert.deepEqual(voiceData(fake.state).uploads[0], { filename: 'voice.webm', bytes: 2000, model: undefined, duration: '1.25' });
});

test('streams the completion in several deltas and ends with [DONE]', async () => {
  const reply = await fetch(`${fake.url}/api/chat/completions`, { method: 'POST', headers: { Authorization: `Bearer ${token}` }, body: '{}' });
  const text = await reply.text();
  const data = text.split('\n\n').filter(Boolean).map((block) => block.slice('data: '.length));
  assert.equal(data.at(-1), '[DONE]');
  const joined = data.slice(0, -1).map((d) => JSON.parse(d).choices[0].delta.content).join('');
  assert.equal(joined, voiceData(fake.state).completion);
  assert.ok(data.length > 2);
});
