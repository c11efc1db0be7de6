import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ev, harness, sentRuns, type Harness } from './testing/harness';
import { sharedChat } from './stores';
import { PENDING_KEY } from './pendingStore';
import { ApiError } from '../../shell/api/ApiError';

let h: Harness;
beforeEach(() => {
  h = harness();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const reply = (c: ReturnType<Harness['engine']>) => c.view.getState().messages.find((m) => m.role === 'assistant');
const stored = (id: string) => h.api.records.find((r) => r.id === id);
const textOf = (record: Record<string, unknown> | undefined) => (record?.content as { text: string }[] | undefined)?.[0]?.text;

async function started(c: ReturnType<Harness['engine']>, text = 'hi') {
  expect(await c.send(text)).toBe(true);
  await sentRuns(h, 1);
  return h.channel.of('chat')[0].input;
}

describe('ordinary chat run', () => {
  it('sends the turn, grows one reply and stores it', async () => {
    const c = h.engine({ singleAgent: true, sessionAgentSkills: ['own', 't1'] });
    await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
    const input = await started(c);
    expect(input).toMatchObject({ conv_id: 'T', topic_id: 'T', input: 'hi', system: '', model: 'm1', skills: ['own', 't1'], workdir: '/w', agent_id: 'default', user_id: 'u1', history: [] });
    expect(c.view.getState().isRunning).toBe(true);
    await vi.waitFor(() => expect(sharedChat.getState().liveReplies['u1:d1:T:']?.id).toBe(input.reply_message_id));
    for (const f of [ev('assistant.reasoning', { text: '想' }), ev('assistant.delta', { text: '你好' }), ev('done', { finish: 'stop', usage: { total_tokens: 3 } })]) h.channel.push(f);
    await vi.waitFor(() => expect(textOf(stored(input.reply_message_id!))).toBe('你好'));
    expect(stored(input.reply_message_id!)).toMatchObject({ role: 'assistant', model: 'm1', meta: { reasoning: '想', usage: { total_tokens: 3 } } });
    await vi.waitFor(() => expect(c.view.getState().isRunning).toBe(false));
    expect(sharedChat.getState().liveReplies['u1:d1:T:']).toBeUndefined();
    expect(h.events.map(([name]) => name)).toEqual(['session.first_token', 'session.done']);
    expect(h.events[1][1]).toMatchObject({ finish: 'stop', topic_id: 'T', conv_id: 'T', server_trace_id: 'srv' });
  });

  it('publishes each streamed delta once, with the list and the live copy agreeing', async () => {
    const c = h.engine({ singleAgent: true });
    await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
    const input = await started(c);
    await vi.waitFor(() => expect(sharedChat.getState().liveReplies['u1:d1:T:']?.id).toBe(input.reply_message_id));
    const seen: string[] = [];
    const off = c.view.subscribe((view) => seen.push(view.messages.find((m) => m.id === input.reply_message_id)?.content ?? ''));
    for (const text of ['你', '好', '呀']) h.channel.push(ev('assistant.delta', { text }));
    await vi.waitFor(() => expect(seen.at(-1)).toBe('你好呀'));
    off();
    expect(seen).toEqual(['你', '你好', '你好呀']);
    expect(c.view.getState().messages.find((m) => m.id === input.reply_message_id)).toBe(sharedChat.getState().liveReplies['u1:d1:T:']);
  });

  it('ignores a frame pushed while the send is still waiting', async () => {
    let release!: (ok: boolean) => void;
    h.channel.sendResult = () => new Promise((r) => (release = r));
    const c = h.engine();
    await c.send('hi');
    await vi.waitFor(() => expect(release).toBeDefined());
    h.channel.push(ev('assistant.delta', { text: 'early' }));
    release(true);
    await sentRuns(h, 1);
    h.channel.push(ev('assistant.delta', { text: 'late' }));
    h.channel.push(ev('done', { finish: 'stop' }));
    await vi.waitFor(() => expect(reply(c)?.pending).toBeFalsy());
    expect(reply(c)?.content).toBe('late');
  });

  it.each([
    ['false', async () => false, '⚠️ 网络连接中断，这条消息没有收到回复，请再发送一次。', 'ws_disconnected'],
    ['throw', async () => Promise.reject(new Error('x')), '⚠️ 消息发送失败，请重新发送。', 'send_failed'],
  ])('a send that answers %s fails with its text and is saved', async (_name, result, text, reason) => {
    h.channel.sendResult = result;
    const c = h.engine();
    await c.send('hi');
    await vi.waitFor(() => expect(textOf(h.api.records[1])).toBe(text));
    expect(h.events.find(([n]) => n === 'session.fail')?.[1]).toMatchObject({ reason });
    expect(h.events.find(([n]) => n === 'session.done')?.[1]).toMatchObject({ finish: 'error' });
  });

  it('a lost channel fails the run, and its return attaches the topic', async () => {
    const c = h.engine();
    await started(c);
    h.channel.push(ev('assistant.delta', { text: '一半' }));
    h.channel.setConnected(false);
    await vi.waitFor(() => expect(textOf(h.api.records[1])).toBe('一半\n\n⚠️ 网络连接中断，这条消息没有收到回复，请再发送一次。'));
    expect(h.channel.of('attach')).toEqual([]);
    h.channel.setConnected(true);
    expect(h.channel.of('attach')).toEqual([{ kind: 'attach', topicId: 'T' }]);
    expect(c.view.getState().isRunning).toBe(false);
  });

  it('gives up after the idle limit and re-arms on events', async () => {
    vi.useFakeTimers();
    const c = h.engine();
    await started(c);
    await vi.advanceTimersByTimeAsync(100_000);
    h.channel.push(ev('heartbeat'));
    await vi.advanceTimersByTimeAsync(100_000);
    expect(h.channel.of('cancel')).toEqual([]);
    h.channel.push(ev('tool.call', { call: { id: 'v', name: 'video_generate', args: {} } }));
    await vi.advanceTimersByTimeAsync(914_000);
    expect(h.channel.of('cancel')).toEqual([]);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(h.channel.of('cancel')).toEqual([{ kind: 'cancel', convId: 'T' }]);
    await vi.waitFor(() => expect(reply(c)?.content).toBe('⚠️ 等待回复超时，请再发送一次。'));
    expect(reply(c)?.tools?.[0].status).toBe('running');
  });

  it('a reply whose save fails ends the run and shows failed', async () => {
    const c = h.engine();
    const input = await started(c);
    h.api.failNext('createMessage', new ApiError(500, '磁盘已满'));
    h.channel.push(ev('assistant.delta', { text: '答' }));
    h.channel.push(ev('done', { finish: 'stop' }));
    await vi.waitFor(() => expect(c.view.getState().isRunning).toBe(false));
    expect(c.view.getState().messages.find((m) => m.id === input.reply_message_id)).toMatchObject({ content: '答', persistStatus: 'failed', persistError: '磁盘已满' });
    expect(h.notices).toEqual([['消息未保存，请重试', '磁盘已满']]);
    expect(sharedChat.getState().liveReplies['u1:d1:T:']).toBeUndefined();
  });

  it('a heartbeat before the turn was written arms nothing', async () => {
    vi.useFakeTimers();
    let release!: (ok: boolean) => void;
    h.channel.sendResult = () => new Promise((r) => (release = r));
    const c = h.engine();
    await c.send('hi');
    await vi.waitFor(() => expect(release).toBeDefined());
    h.channel.push(ev('heartbeat'));
    await vi.advanceTimersByTimeAsync(200_000);
    expect(h.channel.of('cancel')).toEqual([]);
    release(true);
    await vi.advanceTimersByTimeAsync(104_000);
    expect(h.channel.of('cancel')).toEqual([]);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(h.channel.of('cancel')).toEqual([{ kind: 'cancel', convId: 'T' }]);
  });

  it('finishes once when done and an abort race', async () => {
    const c = h.engine();
    await started(c);
    h.channel.push(ev('done', { finish: 'stop' }));
    await c.stop();
    await vi.waitFor(() => expect(h.events.filter(([n]) => n === 'session.done')).toHaveLength(1));
    expect(reply(c)?.content).toBe('⚠️ 本轮没有生成回复，请再发送一次。');
  });

  it('stop cancels the topic and ends the run cancelled', async () => {
    const c = h.engine();
    const input = await started(c);
    await c.stop();
    expect(h.channel.sent.filter((s) => s.kind === 'cancelTopic' || s.kind === 'cancel')).toEqual([{ kind: 'cancelTopic', topicId: 'T' }, { kind: 'cancel', convId: 'T' }]);
    await vi.waitFor(() => expect(textOf(stored(input.reply_message_id!))).toBe('⚠️ 本轮回复已停止，没有生成内容。需要的话请再发送一次。'));
  });

  it('a second engine on the conversation stands by and stores nothing', async () => {
    const a = h.engine();
    const b = h.engine();
    await vi.waitFor(() => expect(b.view.getState().historyLoading).toBe(false));
    h.channel.sendResult = async () => true;
    await a.send('hi');
    await vi.waitFor(() => expect(h.channel.of('chat')).toHaveLength(1));
    // b follows the same conversation with a run of its own (as a doubled mount would)
    const replyB = 'b-reply';
    b.engine.write(b.engine.ref!, { id: replyB, role: 'assistant', content: '', createdAt: '2026-01-01T00:00:00.000Z', pending: true });
    const bRun = b.engine.startRun({ ref: b.engine.ref!, replyId: replyB, convId: 'T', send: async () => true });
    await sentRuns(h, 2);
    expect(b.view.getState().messages.some((m) => m.id === replyB && m.pending)).toBe(true);
    h.channel.push(ev('assistant.delta', { text: '只给 a' }));
    h.channel.push(ev('done', { finish: 'stop' }));
    expect(await bRun).toBe(false);
    await vi.waitFor(() => expect(a.view.getState().isRunning).toBe(false));
    expect(b.engine.listed().some((m) => m.id === replyB)).toBe(false);
    expect(stored(replyB)).toBeUndefined();
    expect(h.api.records.filter((r) => r.role === 'assistant').map(textOf)).toEqual(['只给 a']);
  });

  it('an account switch keeps the reply as a failed record of the old scope', async () => {
    const c = h.engine();
    const input = await started(c);
    h.channel.push(ev('assistant.delta', { text: '旧账号的回复' }));
    h.who.userId = 'u2';
    h.channel.push(ev('done', { finish: 'stop' }));
    await vi.waitFor(() => expect(h.storage.getItem(PENDING_KEY)).toContain('旧账号的回复'));
    const [record] = JSON.parse(h.storage.getItem(PENDING_KEY)!);
    expect(record).toMatchObject({ id: input.reply_message_id, persistStatus: 'failed', scope: 'u1:d1:T:' });
    expect(stored(input.reply_message_id!)).toBeUndefined();
  });

  it('a run whose identity changed before sending ends failed and empty in the old scope', async () => {
    const c = h.engine();
    await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
    h.api.hold('createMessage');
    const sending = c.send('hi');
    await vi.waitFor(() => expect(h.api.count('createMessage')).toBe(1));
    h.api.release('createMessage');
    await sending;
    // the user message is stored; now the run itself meets a changed identity
    h.who.userId = 'u2';
    c.engine.write(c.engine.ref!, { id: 'r', role: 'assistant', content: '', createdAt: '2026-01-01T00:00:00.000Z' });
    await c.engine.startRun({ ref: c.engine.ref!, replyId: 'r', convId: 'T', send: async () => true });
    const records = JSON.parse(h.storage.getItem(PENDING_KEY) ?? '[]');
    expect(records.find((r: { id: string }) => r.id === 'r')).toMatchObject({ content: '⚠️ 本轮回复失败，请再发送一次。', persistStatus: 'failed', scope: 'u1:d1:T:' });
  });

  it('logs resume diagnostics with ids and step names only', async () => {
    const info = vi.spyOn(console, 'info').mockImplementation(() => {});
    const c = h.engine();
    await started(c, '秘密内容');
    const entries = info.mock.calls.filter(([tag]) => tag === '[resume-diag]').map(([, entry]) => entry as Record<string, unknown>);
    expect(entries.map((e) => e.step)).toEqual(expect.arrayContaining(['persist', 'join', 'fired']));
    expect(JSON.stringify(entries)).not.toContain('秘密内容');
  });

  it('refuses a second turn while the first is being stored', async () => {
    const c = h.engine();
    await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
    expect(await Promise.all([c.send('one'), c.send('two')])).toEqual([true, false]);
    await sentRuns(h, 1);
    expect(h.channel.of('chat').map((s) => s.input.input)).toEqual(['one']);
  });

  it('sends attachments alone with the standing input', async () => {
    const c = h.engine();
    await c.send('  ', { images: ['file:i1'] });
    await sentRuns(h, 1);
    expect(h.channel.of('chat')[0].input).toMatchObject({ input: '请根据附件内容进行处理。', images: ['file:i1'] });
  });

  it('a finished question is saved with its summary and kept as the live reply', async () => {
    const c = h.engine();
    const input = await started(c);
    h.channel.push(ev('interrupt', { interrupt: { id: 'q', questions: [{ question: '选哪个？', header: '风格' }, { question: '多长？' }] } }));
    h.channel.push(ev('done', { finish: 'interrupt' }));
    await vi.waitFor(() => expect(stored(input.reply_message_id!)).toBeDefined());
    expect(textOf(stored(input.reply_message_id!))).toBe('1. 风格: 选哪个？\n2. 多长？');
    expect((stored(input.reply_message_id!)!.meta as Record<string, unknown>).interrupt_state).toBe('active');
    expect(sharedChat.getState().liveReplies['u1:d1:T:']).toMatchObject({ interruptState: 'active' });
    expect(h.events.map(([n]) => n)).toContain('session.interrupt');
  });
});
