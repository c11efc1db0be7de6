// @vitest-environment node
// The engine with the real live channel and device API client against the fake device on loopback.
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import WebSocket from 'ws';
import { startFakeDevice } from '@quillmar/fake-device';
import { api } from '../../shell/api/api';
import { LiveChannel } from '../../shell/live/channel';
import { connection } from '../../shell/session/connection';
import { MemoryStorage } from './testing/memoryStorage';
import type { EngineDeps } from './deps';
import { createConversationEngine, type Conversation } from './index';

type Fake = Awaited<ReturnType<typeof startFakeDevice>>;

// Loopback round trips are quick, but the whole suite shares the machine: wait generously.
const settled = <T>(check: () => T | Promise<T>, options: { timeout?: number } = {}) => vi.waitFor(check, { timeout: 8000, ...options });
let fake: Fake;
let token = '';
let deps: EngineDeps;
let channel: LiveChannel;
let notices: [string, string][] = [];
let topicN = 0;

beforeAll(async () => {
  fake = await startFakeDevice();
  const login = await fetch(`${fake.url}/api/auth/login`, { method: 'POST', body: JSON.stringify({ username: 'admin', password: 'secret' }) });
  token = ((await login.json()) as { token: string }).token;
  const storage = new MemoryStorage();
  vi.stubGlobal('localStorage', storage);
  storage.setItem('device.apiBase', fake.url);
  storage.setItem('agent.token', token);
  storage.setItem('device.id', 'dev1');
  // the session reads its device and token from storage
  connection.load();
  channel = new LiveChannel({
    socketUrl: () => `${fake.url.replace('http', 'ws')}/ws`,
    deviceToken: () => token,
    relayHubToken: () => '',
    openSocket: (url) => new WebSocket(url) as unknown as globalThis.WebSocket,
    record: () => {},
  });
  channel.start();
  await settled(() => expect(channel.isConnected()).toBe(true), { timeout: 10000 });
  deps = {
    channel,
    api,
    identity: () => ({ userId: '1', deviceId: 'dev1', base: fake.url, relay: false }),
    ui: () => ({ model: 'm1', deepThinking: true, agentSkills: [], topicSkills: [], chosenAccounts: [], accountsCleared: false, workdir: '' }),
    setTopicAccounts: () => {},
    storage,
    now: () => Date.now(),
    timers: { setTimeout: (fn, ms) => setTimeout(fn, ms), clearTimeout: (t) => clearTimeout(t as ReturnType<typeof setTimeout>) },
    notify: (title, body) => notices.push([title, body]),
    record: () => {},
    traceOf: () => undefined,
    importIcs: async () => '',
    newId: () => crypto.randomUUID(),
  };
  vi.spyOn(console, 'info').mockImplementation(() => {});
}, 30000);

afterAll(async () => {
  channel?.stop();
  await fake?.close();
  vi.unstubAllGlobals();
});

beforeEach(() => {
  notices = [];
  fake.chat.reset();
});

async function open(): Promise<{ c: Conversation; topic: string }> {
  const topic = `topic-${++topicN}`;
  const c = createConversationEngine(deps);
  c.setInputs({ topicId: topic });
  await settled(() => expect(c.view.getState().historyLoading).toBe(false));
  return { c, topic };
}

const idle = (c: Conversation) => settled(() => expect(c.view.getState().isRunning).toBe(false));
const stored = (topic: string) => fake.state.messages.filter((m: Record<string, unknown>) => m.topic_id === topic);
const text = (m: Record<string, unknown>) => (m.content as { text: string }[])[0].text;
const received = (type: string) => fake.live.received.filter((f: Record<string, unknown>) => f.type === type);

describe('engine against the fake device', { timeout: 20000 }, () => {
  it('streams a reply with reasoning and a tool step, stores it, and reloads it', async () => {
    const { c, topic } = await open();
    expect(await c.send('你好')).toBe(true);
    await settled(() => expect(stored(topic)).toHaveLength(2));
    await idle(c);
    const [user, reply] = stored(topic);
    expect([user.role, text(user)]).toEqual(['user', '你好']);
    expect(text(reply)).toBe('你好，世界');
    expect(reply).toMatchObject({ model: 'm1', tools: [{ id: 'c1', name: 'web_search', status: 'success', render: 'search' }], meta: { reasoning: '先想一下。先想一下。', usage: { total_tokens: 15 } } });
    const again = createConversationEngine(deps);
    again.setInputs({ topicId: topic });
    await settled(() => expect(again.view.getState().messages.map((m) => m.content)).toEqual(['你好', '你好，世界']));
    again.dispose();
    c.dispose();
  });

  it('asks a question and resumes with the answer', async () => {
    const { c, topic } = await open();
    await c.send('问我几个问题');
    await settled(() => expect(c.view.getState().messages.some((m) => m.interruptState === 'active')).toBe(true));
    const asked = c.view.getState().messages.find((m) => m.interrupt)!;
    expect(await c.answerInterrupt(asked.id, '- 选哪种风格？：simple', { display: '简洁' })).toBe(true);
    await settled(() => expect(stored(topic).map((m: Record<string, unknown>) => m.role)).toEqual(['user', 'assistant', 'user', 'assistant']));
    await idle(c);
    expect(received('chat.resume').at(-1)).toMatchObject({ conv_id: topic, interrupt_id: 'q-style', answer: '- 选哪种风格？：simple' });
    expect(String(stored(topic)[2].id)).toMatch(new RegExp(`^${asked.id}-answer-[0-9a-z]+$`));
    expect(text(stored(topic)[3])).toBe('好的，按简洁风格来。');
    c.dispose();
  });

  it.each([
    ['apply', { kind: 'applied' }],
    ['return', { kind: 'returned', reason: 'run_mismatch' }],
  ])('steering that the device answers with %s', async (mode, outcome) => {
    fake.chat.configure({ steer: { mode } });
    const { c } = await open();
    await c.send('不要回复');
    await settled(() => expect(received('chat').at(-1)?.input).toBe('不要回复'));
    expect(await c.steer('补充一句')).toEqual(outcome);
    await c.stop();
    await idle(c);
    c.dispose();
  });

  it('completes a reply the device already stored (409, then PUT)', async () => {
    fake.chat.configure({ deviceStoresReply: true });
    const { c, topic } = await open();
    await c.send('你好');
    await idle(c);
    await settled(() => expect(fake.requests().some((r: { method: string; path: string }) => r.method === 'PUT' && r.path.startsWith('/api/messages/'))).toBe(true));
    expect(stored(topic).map(text)).toEqual(['你好', '你好，世界']);
    expect(stored(topic)[1].meta).toMatchObject({ reasoning: '先想一下。先想一下。' });
    expect(notices).toEqual([]);
    c.dispose();
  });

  it('a failing message POST keeps the turn back with the server text', async () => {
    fake.script({ method: 'POST', path: '/api/messages', reply: { status: 500, json: { error: { message: '磁盘已满' } } } });
    const { c } = await open();
    expect(await c.send('你好')).toBe(false);
    expect(notices).toEqual([['消息未保存，请重试', '磁盘已满']]);
    expect(c.view.getState().messages[0]).toMatchObject({ persistStatus: 'failed', persistError: '磁盘已满' });
    c.dispose();
  });

  it('a socket cut mid-run fails the reply, and the reconnect attaches the topic', async () => {
    const { c, topic } = await open();
    await c.send('断开连接');
    await settled(() => expect(stored(topic)).toHaveLength(2));
    expect(text(stored(topic)[1])).toBe('说到一半\n\n⚠️ 网络连接中断，这条消息没有收到回复，请再发送一次。');
    await settled(() => expect(received('chat.attach').map((f: Record<string, unknown>) => f.topic_id)).toContain(topic));
    c.dispose();
  });

  it('ignores an event that arrives before the turn was written', async () => {
    const { c, topic } = await open();
    fake.chat.configure({ earlyFrames: [{ type: 'assistant.delta', conv_id: topic, topic_id: topic, text: '早到的' }] });
    // no socket for now: the turn waits for the next one, which brings the early frame first
    fake.live.setMode('dropped');
    await settled(() => expect(channel.isConnected()).toBe(false));
    expect(await c.send('你好')).toBe(true);
    fake.live.setMode('normal');
    await settled(() => expect(stored(topic)).toHaveLength(2));
    await idle(c);
    expect(text(stored(topic)[1])).toBe('你好，世界');
    c.dispose();
  });

  it('/calc runs the device tool', async () => {
    const { c, topic } = await open();
    expect(await c.send('/calc 6*7')).toBe(true);
    await settled(() => expect(stored(topic).map(text)).toEqual(['/calc 6*7', '🧮 6*7 = 42']));
    c.dispose();
  });
});
