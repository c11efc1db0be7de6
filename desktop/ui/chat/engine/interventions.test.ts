import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shell/api/ApiError';
import { fnv1a36 } from '../../shared/fnv';
import { ev, harness, sentRuns, type Harness } from './testing/harness';
import { toRecord } from './record';
import type { ChatMessage } from './types';

let h: Harness;
beforeEach(() => {
  h = harness();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

type Conv = ReturnType<Harness['engine']>;
const textOf = (record: Record<string, unknown> | undefined) => (record?.content as { text: string }[] | undefined)?.[0]?.text;
const list = (c: Conv) => c.view.getState().messages;

function seed(...messages: ChatMessage[]) {
  for (const m of messages) h.api.records.push(toRecord(m, 'T', ''));
}
const at = (n: number) => `2026-01-01T00:00:${String(n).padStart(2, '0')}.000Z`;
const question = (id: string, n: number, over: Partial<ChatMessage> = {}): ChatMessage => ({
  id,
  role: 'assistant',
  content: '',
  createdAt: at(n),
  interrupt: { id: `q-${id}`, questions: [{ question: '选哪个？', options: [{ label: 'A', value: 'a' }] }] },
  interruptState: 'active',
  ...over,
});

async function opened(inputs = {}) {
  const c = h.engine(inputs);
  await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
  return c;
}

describe('answering a question', () => {
  it('stores the question-less message and the answer, then resumes once for two quick answers', async () => {
    seed({ id: 'u', role: 'user', content: 'hi', createdAt: at(1) }, question('m', 2));
    const c = await opened();
    const [first, second] = await Promise.all([c.answerInterrupt('m', ' a ', { display: 'A' }), c.answerInterrupt('m', 'a')]);
    expect([first, second]).toEqual([true, false]);
    await vi.waitFor(() => expect(h.channel.of('resume')).toHaveLength(1));
    const answerId = `m-answer-${fnv1a36('q-m')}`;
    expect(h.channel.of('resume')[0].input).toMatchObject({ conv_id: 'T', interrupt_id: 'q-m', answer: 'a', agent_id: 'default' });
    expect(h.api.records.map((r) => r.id)).toEqual(['u', 'm', answerId]);
    expect(textOf(h.api.records[1])).toBe('选哪个？');
    expect((h.api.records[1].meta as Record<string, unknown> | undefined)?.interrupt).toBeUndefined();
    expect(textOf(h.api.records[2])).toBe('A');
    expect(list(c).map((m) => m.id)).toEqual(['u', 'm', answerId, h.channel.of('resume')[0].input.reply_message_id]);
  });

  it('rolls back when a save fails', async () => {
    seed(question('m', 2));
    const c = await opened();
    h.api.failNext('createMessage', new ApiError(500, '磁盘已满'));
    expect(await c.answerInterrupt('m', 'a')).toBe(false);
    expect(h.notices).toEqual([['续答未发送', '消息保存失败，请确认网络连接和当前话题仍然存在后重试。']]);
    expect(h.api.calls.some(([op, id]) => op === 'deleteMessage' && String(id).startsWith('m-answer-'))).toBe(true);
    expect(list(c).map((m) => [m.id, m.interruptState])).toEqual([['m', 'active']]);
    expect(h.channel.of('resume')).toEqual([]);
    // answerable again
    expect(await c.answerInterrupt('m', 'a')).toBe(true);
  });

  it('refuses while the channel is down', async () => {
    seed(question('m', 2));
    const c = await opened();
    h.channel.connected = false;
    expect(await c.answerInterrupt('m', 'a')).toBe(false);
    expect(h.notices).toEqual([['终端未连接', '连接恢复后请重新选择。']]);
    expect(h.api.count('createMessage')).toBe(0);
  });

  it.each([
    ['no-account answer clears the accounts', '不需要绑定账号。', [], true, '不需要绑定账号。'],
    ['a choice replaces them', '- 账号：主号、acc2', ['acc1', 'acc2'], false, '主号、acc2'],
  ])('account question: %s', async (_name, answer, accounts, clear, sent) => {
    h.ui.chosenAccounts = ['old'];
    const options = [{ label: '主号', value: 'acc1' }, { label: '副号', value: 'acc2' }];
    seed(question('m', 2, { interrupt: { id: 'qa', questions: [{ question: '触发抖音功能前,请选择本次要使用的可用抖音账号', options }] } }));
    const c = await opened();
    await c.answerInterrupt('m', answer);
    await vi.waitFor(() => expect(h.channel.of('resume')).toHaveLength(1));
    expect(h.topicAccounts.T).toEqual(accounts);
    const input = h.channel.of('resume')[0].input;
    expect(input).toMatchObject({ answer: sent, connection_ids: accounts, clear_connection_ids: clear });
  });

  it('routes a member question back to its run', async () => {
    const resume = { conv_id: 'T#act#1', agent_id: 'image-designer', model: 'mm', system: 'sys', meeting_run_id: 'mr' };
    seed(question('m', 2, { agentId: 'image-designer', name: '图片设计师', interruptResume: resume }));
    const c = await opened({ members: [{ id: 'image-designer', name: '图片设计师' }] });
    await c.answerInterrupt('m', 'a');
    await vi.waitFor(() => expect(h.channel.of('resume')).toHaveLength(1));
    expect(h.channel.of('resume')[0].input).toMatchObject({ conv_id: 'T#act#1', agent_id: 'image-designer', model: 'mm', system: 'sys', skills: [], meeting_run_id: 'mr', workdir: '/w' });
    expect(list(c).at(-1)).toMatchObject({ name: '图片设计师', agentId: 'image-designer', pending: true });
    // a further question of the member run is answered back into it
    h.channel.push(ev('interrupt', { interrupt: { id: 'q2', questions: [{ question: '再选？' }] } }, 'T#act#1'));
    h.channel.push(ev('done', { finish: 'interrupt' }, 'T#act#1'));
    await vi.waitFor(() => expect(list(c).at(-1)).toMatchObject({ interruptState: 'active', interruptResume: resume }));
    await vi.waitFor(() => expect(c.view.getState().isRunning).toBe(false));
  });
});

describe('sending special turns', () => {
  it('"确认并创建执行计划" answers the plan question', async () => {
    seed(question('m', 2, { interrupt: { id: 'qp', questions: [{ question: '是否基于以上研究结论创建抖音周期执行计划？' }] } }));
    const c = await opened();
    expect(await c.send('确认并创建执行计划')).toBe(true);
    await vi.waitFor(() => expect(h.channel.of('resume')).toHaveLength(1));
    expect(h.channel.of('resume')[0].input.answer).toBe('- 是否基于以上研究结论创建抖音周期执行计划？：确认并创建执行计划');
    expect(await c.send('继续问答')).toBe(false);
  });

  it('in a meeting, text answers the member\'s one open free-text question', async () => {
    seed(question('m', 2, { agentId: 'writer', name: '文案', interrupt: { id: 'qf', questions: [{ question: '主题是什么？' }] } }));
    const c = await opened({ meeting: true, members: [{ id: 'writer', name: '文案' }] });
    expect(await c.send('冬季新品')).toBe(true);
    await vi.waitFor(() => expect(h.api.records.some((r) => String(r.id).startsWith('m-answer-'))).toBe(true));
    expect(textOf(h.api.records.find((r) => String(r.id).startsWith('m-answer-')))).toBe('冬季新品');
  });

  it('a continuation reply is held while a plan question is open', async () => {
    seed(question('m', 2, { interrupt: { id: 'qp', question: '是否基于以上研究结论创建抖音周期执行计划？' } }));
    const c = await opened();
    expect(await c.send('继续')).toBe(false);
    expect(h.channel.sent).toEqual([]);
  });

  it('attachments answer a prerequisite retry', async () => {
    seed(question('m', 2, { interrupt: { id: 'qr', questions: [{ question: '请上传商品图', options: [{ label: '已上传', value: 'businessplan:prerequisite:retry' }] }] } }));
    const c = await opened();
    expect(await c.send('', { images: ['file:img1'] })).toBe(true);
    await vi.waitFor(() => expect(h.channel.of('resume')).toHaveLength(1));
    expect(h.channel.of('resume')[0].input.answer).toBe('- 请上传商品图：businessplan:prerequisite:retry');
    expect(list(c).find((m) => m.role === 'user')).toMatchObject({ content: '已上传素材，继续', images: ['file:img1'] });
  });

  it('expires open questions with a cancel to their conversation before a new turn', async () => {
    seed(question('a', 1, { agentId: 'x', interruptResume: { conv_id: 'T#act#9', agent_id: 'x' } }), question('b', 2, { agentId: 'y' }), question('c', 3, { interruptResume: { conv_id: 'OTHER' } }));
    const c = await opened();
    await c.send('新问题');
    await sentRuns(h, 1);
    expect(h.channel.of('cancel').map((s) => s.convId)).toEqual(['T#act#9', 'T']);
    expect(list(c).slice(0, 3).map((m) => m.interruptState)).toEqual(['expired', 'expired', 'active']);
  });

  it.each([
    ['/calc 1+2', ['calc', { expression: '1+2' }], '🧮 1+2 = ok'],
    ['/calc', undefined, '用法:/calc <表达式>,如 /calc 123*456'],
  ])('%s replies without a run', async (text, call, reply) => {
    const c = await opened();
    expect(await c.send(text)).toBe(true);
    await vi.waitFor(() => expect(h.api.records).toHaveLength(2));
    expect(textOf(h.api.records[1])).toBe(reply);
    expect(h.channel.of('chat')).toEqual([]);
    if (call) expect(h.api.calls.find(([op]) => op === 'runTool')!.slice(1)).toEqual(call);
  });

  it('/calc with an attachment is an ordinary turn', async () => {
    const c = await opened();
    await c.send('/calc 1+2', { images: ['file:x'] });
    await sentRuns(h, 1);
    expect(h.channel.of('chat')[0].input).toMatchObject({ input: '/calc 1+2', images: ['file:x'] });
  });

  it('a topic whose accounts were cleared asks the device to clear them', async () => {
    h.ui.accountsCleared = true;
    const c = await opened();
    await c.send('hi');
    await sentRuns(h, 1);
    expect(h.channel.of('chat')[0].input).toMatchObject({ connection_ids: [], clear_connection_ids: true });
  });

  it('a failed user message save stops the turn', async () => {
    const c = await opened();
    h.api.failNext('createMessage', new ApiError(500, '磁盘已满'));
    expect(await c.send('hi')).toBe(false);
    expect(h.channel.of('chat')).toEqual([]);
    expect(list(c)[0]).toMatchObject({ persistStatus: 'failed', persistError: '磁盘已满' });
    expect(h.notices).toEqual([['消息未保存，请重试', '磁盘已满']]);
  });

  it('images with a waiting member run go to that run and clear its resume', async () => {
    const resume = { conv_id: 'T#act#2', agent_id: 'image-designer', system: 'sys', connection_ids: ['c9'] };
    seed({ id: 'w', role: 'assistant', content: '请上传商品图', createdAt: at(1), agentId: 'image-designer', name: '图片设计师', productImageUploadResume: resume });
    const c = await opened({ members: [{ id: 'image-designer', name: '图片设计师' }] });
    await c.send('给你', { images: ['file:p1'] });
    await sentRuns(h, 1);
    expect(h.channel.of('chat')[0].input).toMatchObject({ conv_id: 'T#act#2', system: 'sys', model: 'm1', workdir: '/w', agent_id: 'image-designer', connection_ids: ['c9'], history: [], skills: [], images: ['file:p1'] });
    h.channel.push(ev('assistant.delta', { text: '收到' }, 'T#act#2'));
    await vi.waitFor(() => expect(h.api.calls.some(([op, id]) => op === 'updateMessage' && id === 'w')).toBe(true));
    expect(list(c).find((m) => m.id === 'w')?.productImageUploadResume).toBeUndefined();
  });
});

describe('steering', () => {
  async function running() {
    const c = await opened();
    await c.send('hi');
    await sentRuns(h, 1);
    return { c, replyId: h.channel.of('chat')[0].input.reply_message_id! };
  }

  it('returns ack_timeout without acceptance in 3000 ms', async () => {
    const { c } = await running();
    vi.useFakeTimers();
    const outcome = c.steer('再加一点');
    await vi.advanceTimersByTimeAsync(2999);
    h.channel.push(ev('chat.steer.accepted', { steer_id: 'none' }));
    await vi.advanceTimersByTimeAsync(1);
    expect(await outcome).toEqual({ kind: 'returned', reason: 'ack_timeout' });
  });

  it('returns the reason after acceptance', async () => {
    const { c } = await running();
    const outcome = c.steer('再加一点');
    const steerId = h.channel.of('steer')[0].input.steer_id;
    h.channel.push(ev('chat.steer.accepted', { steer_id: steerId }));
    h.channel.push(ev('chat.steer.returned', { steer_id: steerId, reason: 'has_images' }));
    expect(await outcome).toEqual({ kind: 'returned', reason: 'has_images' });
  });

  it('an applied split closes the reply, saves it before the steer message and continues under the new id', async () => {
    const { c, replyId } = await running();
    h.channel.push(ev('assistant.delta', { text: '第一段' }));
    const outcome = c.steer('改成英文');
    const frame = h.channel.of('steer')[0].input;
    expect(frame).toMatchObject({ input: '改成英文', expected_reply_message_id: replyId });
    expect(frame.reply_message_id).not.toBe(replyId);
    h.channel.push(ev('chat.steer.accepted', { steer_id: frame.steer_id }));
    h.channel.push(ev('chat.steer.applied', { steer_id: frame.steer_id }));
    expect(await outcome).toEqual({ kind: 'applied' });
    h.channel.push(ev('assistant.delta', { text: 'second part' }));
    h.channel.push(ev('done', { finish: 'stop' }));
    await vi.waitFor(() => expect(h.api.records).toHaveLength(4));
    expect(h.api.records.map((r) => [r.role, textOf(r)])).toEqual([
      ['user', 'hi'],
      ['assistant', '第一段'],
      ['user', '改成英文'],
      ['assistant', 'second part'],
    ]);
    expect(h.api.records[3].id).toBe(frame.reply_message_id);
  });

  it('without a running reply returns unsupported_path', async () => {
    const c = await opened();
    expect(await c.steer('x')).toEqual({ kind: 'returned', reason: 'unsupported_path' });
  });

  it('an abort cancels the unsettled ticket', async () => {
    const { c } = await running();
    const controller = new AbortController();
    void c.steer('x', { signal: controller.signal });
    controller.abort();
    expect(h.channel.of('steer.cancel')).toHaveLength(1);
  });

  it('the run ending returns open tickets with run_ended', async () => {
    const { c } = await running();
    const outcome = c.steer('x');
    h.channel.push(ev('done', { finish: 'stop' }));
    expect(await outcome).toEqual({ kind: 'returned', reason: 'run_ended' });
  });
});

describe('regenerate and edit', () => {
  const convo = () => seed({ id: 'u1', role: 'user', content: '第一问', createdAt: at(1) }, { id: 'a1', role: 'assistant', content: '答一', createdAt: at(2) }, { id: 'u2', role: 'user', content: '第二问', createdAt: at(3) }, { id: 'a2', role: 'assistant', content: '答二', createdAt: at(4) });

  it('regenerate drops the reply and later ones and resends the user turn once within 1500 ms', async () => {
    convo();
    const c = await opened();
    expect(c.regenerate('a1')).toBe(true);
    expect(c.regenerate('a1')).toBe(false);
    await sentRuns(h, 1);
    expect(h.channel.of('chat')).toHaveLength(1);
    expect(h.channel.of('chat')[0].input).toMatchObject({ input: '第一问', history: [] });
    expect(h.api.calls.filter(([op]) => op === 'deleteMessage').map(([, id]) => id)).toEqual(['a1', 'u2', 'a2']);
    expect(list(c).map((m) => m.id).slice(0, 1)).toEqual(['u1']);
    expect(h.api.count('createMessage')).toBe(0);
  });

  it.each([
    ['its own reply as the ordinary chat with group history', {}, 'T'],
    ['a member reply through the routing (supervisor without a runner)', { agentId: 'writer', name: '文案' }, 'T'],
  ])('with members, regenerate redoes %s', async (_name, speaker, convId) => {
    seed({ id: 'u1', role: 'user', content: '问', createdAt: at(1) }, { id: 'w', role: 'assistant', content: '写手的话', createdAt: at(2), agentId: 'writer', name: '文案' }, { id: 'u2', role: 'user', content: '再问', createdAt: at(3) }, { id: 'a2', role: 'assistant', content: '答', createdAt: at(4), ...speaker });
    const c = await opened({ members: [{ id: 'writer', name: '文案' }] });
    const runner = vi.fn(async () => {});
    c.setMemberRunner(runner);
    expect(c.regenerate('a2')).toBe(true);
    if ('agentId' in speaker) {
      await vi.waitFor(() => expect(runner).toHaveBeenCalledTimes(1));
      expect(runner.mock.calls[0]).toMatchObject([expect.anything(), { memberId: 'writer', text: '再问' }]);
      return;
    }
    await sentRuns(h, 1);
    expect(h.channel.of('chat')[0].input).toMatchObject({ conv_id: convId, history: [{ role: 'user', content: '问' }, { role: 'user', content: '[以下是其他成员「文案」的产出，仅供参考，不是你的发言]\n写手的话' }] });
    expect(runner).not.toHaveBeenCalled();
  });

  it('edit replaces the text, deletes what follows and resends', async () => {
    convo();
    const c = await opened();
    expect(await c.editMessage('a1', 'x')).toBe(false);
    expect(await c.editMessage('u2', '  新的第二问 ')).toBe(true);
    await sentRuns(h, 1);
    expect(h.api.calls.find(([op]) => op === 'updateMessage')).toEqual(['updateMessage', 'u2', { content: [{ type: 'text', text: '新的第二问' }] }]);
    expect(h.channel.of('chat')[0].input).toMatchObject({ input: '新的第二问', history: [{ role: 'user', content: '第一问', attachments: [] }, { role: 'assistant', content: '答一', attachments: [] }] });
  });
});

describe('special replies', () => {
  it('an artifact of the open topic becomes a PPT message, once across engines', async () => {
    const a = await opened();
    const b = await opened();
    h.channel.push({ type: 'artifact', conv_id: 'x', topic_id: 'T', result: { data: { file_id: 'f' } } });
    h.channel.push({ type: 'artifact', topic_id: 'T', result: {} });
    await vi.waitFor(() => expect(h.api.records).toHaveLength(1));
    expect(h.api.records[0]).toMatchObject({ role: 'assistant', content: [{ type: 'text', text: '📊 PPT 已生成,点下方按钮下载。' }], tools: [{ name: '导出 PPT', render: 'file', result: { file_id: 'f' }, status: 'success' }] });
    expect(list(a).length + list(b).length).toBe(1);
  });

  it('a calendar result is imported once per page life, and the specialist notice is raised', async () => {
    const c = await opened();
    await c.send('hi');
    await sentRuns(h, 1);
    const block = '<ics-data filename="周会.ics">QUJD</ics-data>';
    for (const id of ['c1', 'c2']) {
      h.channel.push(ev('tool.call', { call: { id, name: 'calendar_create', args: {} } }));
      h.channel.push(ev('tool.result', { result: { id, data: block } }));
    }
    h.channel.push(ev('tool.error', { error: 'builtin_agent_activation_required: 需要唤醒' }));
    await vi.waitFor(() => expect(h.imports).toHaveLength(1));
    expect(h.imports[0]).toEqual(['QUJD', '周会.ics']);
    expect(h.notices).toContainEqual(['抖音专员待唤醒', '请先安装“抖音助手”并配置抖音账号。']);
  });

  it('delegates succeed into the closing line', async () => {
    const c = await opened();
    await c.send('hi');
    await sentRuns(h, 1);
    h.channel.push(ev('assistant.delta', { text: '安排好了' }));
    h.channel.push(ev('tool.call', { call: { id: 'd', name: 'meeting_delegate', args: { agent_id: 'market-research', task: 't' } } }));
    h.channel.push(ev('tool.result', { result: { id: 'd', data: { ok: true } } }));
    h.channel.push(ev('done', { finish: 'stop' }));
    await vi.waitFor(() => expect(h.api.records).toHaveLength(2));
    expect(textOf(h.api.records[1])).toBe('安排好了\n\n已将任务交给市场调研专家，正在执行。');
  });
});
