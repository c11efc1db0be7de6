import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conclusionInput, memberDescription, memberPrompt } from './memberPrompt';
import { DECISION_TIMEOUT_MS, memberView, runGroupTurn, type GroupTurn, type MemberRunRequest, type MemberRunResult, type RoundPorts } from './roundLoop';

const members = [
  { id: 'w', name: '文案', systemPrompt: '你是文案' },
  { id: 'd', name: '设计', model: 'm-design' },
];

interface Script {
  decisions?: unknown[];
  replies?: Record<string, MemberRunResult>;
  approve?: boolean;
  decide?: RoundPorts['decide'];
}

function harness(script: Script = {}) {
  const log: string[] = [];
  const runs: MemberRunRequest[] = [];
  const bodies: Record<string, unknown>[] = [];
  let n = 0;
  let decisionIndex = 0;
  const ports: RoundPorts = {
    decide:
      script.decide ??
      (async (body) => {
        bodies.push(body);
        return script.decisions?.[decisionIndex++] ?? { action: 'finish' };
      }),
    runMember: async (request) => {
      runs.push(request);
      log.push(`run ${request.member.id}`);
      return script.replies?.[request.member.id] ?? { text: `${request.member.name}的话` };
    },
    conclude: async (request) => void log.push(`conclude ${request.input}`),
    activateBatch: (id) => void log.push(`activate ${id}`),
    note: async (text) => void log.push(`note ${text}`),
    approve: async () => script.approve ?? true,
    stillCurrent: () => true,
    newId: () => `id${++n}`,
    setTimer: (run, ms) => setTimeout(run, ms),
    clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  };
  return { ports, log, runs, bodies };
}

const turn = (over: Partial<GroupTurn> = {}): GroupTurn => ({
  topicId: 'T',
  text: '写个方案',
  history: [{ role: 'user', content: '早' }],
  members,
  title: '小组',
  currentModel: 'm-now',
  signal: new AbortController().signal,
  ...over,
});

describe('group round loop', () => {
  it.each([
    ['off without a target is an ordinary chat', { orchestration: { enabled: false } }, {}, 'ordinary', []],
    ['off with a non-member target is an ordinary chat', { orchestration: { enabled: false }, targetId: 'x' }, {}, 'ordinary', []],
    ['off with a member target speaks once', { orchestration: { enabled: false }, targetId: 'd' }, {}, 'rounds', ['run d']],
    ['finish in round 0 concludes with no record', {}, { decisions: [{ action: 'finish' }] }, 'concluded', [`conclude ${conclusionInput('写个方案', [])}`]],
    ['nobody chosen ends', {}, { decisions: [{ action: 'speak', agentIds: ['ghost'] }] }, 'nobody', []],
    [
      'speak, then finish concludes with the reply',
      {},
      { decisions: [{ action: 'speak', agentIds: ['w'], reason: ' 文案先说 ' }, { action: 'finish' }] },
      'concluded',
      ['note  文案先说 ', 'run w', `conclude ${conclusionInput('写个方案', ['文案的话'])}`],
    ],
    ['a trailing question block ends the turn', {}, { decisions: [{ action: 'speak', agentIds: ['w'] }], replies: { w: { text: '方案如下。\n\n你想要哪种风格？\n1. 简约\n2. 华丽' } } }, 'question', ['run w']],
    ['a run ending with a question ends the turn', {}, { decisions: [{ action: 'speak', agentIds: ['w'] }], replies: { w: { text: '', endedWithQuestion: true } } }, 'question', ['run w']],
    ['a hand-over ends the turn', {}, { decisions: [{ action: 'speak', agentIds: ['w'] }], replies: { w: { text: 'x', handoff: true } } }, 'handoff', ['run w']],
    ['delegate ends after one member', {}, { decisions: [{ action: 'delegate', agentIds: ['d', 'w'] }] }, 'delegated', ['run d']],
    ['refused approval posts the cancel note', {}, { decisions: [{ action: 'executeAgentTask', agentIds: ['d'], instruction: '出图' }], approve: false }, 'refused', ['note 已取消「设计」的任务执行。']],
  ])('%s', async (_name, over, script, end, log) => {
    const h = harness(script as Script);
    expect(await runGroupTurn(turn(over as Partial<GroupTurn>), h.ports)).toBe(end);
    expect(h.log).toEqual(log);
  });

  it('ten rounds at most when every round speaks', async () => {
    const h = harness({ decisions: Array(12).fill({ action: 'speak', agentIds: ['w'] }) });
    expect(await runGroupTurn(turn(), h.ports)).toBe('rounds');
    expect(h.bodies.map((b) => b.round)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9]);
    expect(h.bodies[0]).toEqual({
      group_title: '小组',
      members: [
        { id: 'w', name: '文案', description: '你是文案' },
        { id: 'd', name: '设计', description: '' },
      ],
      history: [
        { role: 'user', content: '早' },
        { role: 'user', content: '写个方案' },
      ],
      round: 0,
      max_rounds: 10,
      model: 'm-now',
    });
    expect(h.bodies[1].history).toContainEqual({ role: 'assistant', content: '文案的话' });
  });

  it('a member turn: own text travels as input, not in the history; extras only with the first', async () => {
    const h = harness({ decisions: [{ action: 'speak', agentIds: ['w'] }, { action: 'speak', agentIds: ['d'], instruction: ' 画图 ' }, { action: 'finish' }] });
    await runGroupTurn(turn(), h.ports);
    const [first, second] = h.runs;
    expect(first).toMatchObject({ convId: 'T#act#id1', input: '写个方案', model: 'm-now', history: [{ role: 'user', content: '早' }], withUserExtras: true, meetingRunId: undefined });
    expect(first.system).toBe(memberPrompt(members[0], members));
    expect(second).toMatchObject({ input: '画图', model: 'm-design', withUserExtras: false });
    expect(second.history).toEqual([
      { role: 'user', content: '早' },
      { role: 'user', content: '写个方案' },
      { role: 'user', content: '[以下是其他成员「文案」的产出，仅供参考，不是你的发言]\n文案的话' },
    ]);
  });

  it('an approved task runs with an empty history and its own meeting run id', async () => {
    const h = harness({ decisions: [{ action: 'executeAgentTask', agentIds: ['d'] }, { action: 'finish' }] });
    await runGroupTurn(turn(), h.ports);
    expect(h.runs[0]).toMatchObject({ history: [], meetingRunId: expect.any(String) });
  });

  it('delegated tasks run in parallel and the batch activates once all settle', async () => {
    const h = harness({
      decisions: [{ action: 'delegateTasks', assignments: [{ agentId: 'w', instruction: '写' }, { agentId: 'ghost', instruction: '跑' }, { agentId: 'd', instruction: '  ' }, { agentId: 'd', instruction: '画' }] }],
    });
    const releases: (() => void)[] = [];
    const started: string[] = [];
    h.ports.runMember = (request) => {
      started.push(request.convId);
      return new Promise((resolve) => releases.push(() => resolve({ text: request.input })));
    };
    const done = runGroupTurn(turn({ forced: true }), h.ports);
    await vi.waitFor(() => expect(started).toEqual(['T#delegate#id1#0', 'T#delegate#id1#1']));
    releases[1]();
    await Promise.resolve();
    expect(h.log).toEqual([]);
    releases[0]();
    expect(await done).toBe('delegated');
    expect(h.log).toEqual(['activate id1']);
  });

  it('a failed delegated run still settles the batch', async () => {
    const h = harness({ decisions: [{ action: 'delegateTasks', assignments: [{ agentId: 'w', instruction: '写' }] }] });
    h.ports.runMember = async () => {
      throw new Error('boom');
    };
    expect(await runGroupTurn(turn(), h.ports)).toBe('delegated');
    expect(h.log).toEqual(['activate id1']);
  });

  it('a decision failure posts the failure note', async () => {
    const h = harness({ decide: async () => Promise.reject(new Error('500')) });
    expect(await runGroupTurn(turn(), h.ports)).toBe('decision-failed');
    expect(h.log).toEqual(['note 编排决策失败，本轮已停止，请稍后重新发送。']);
  });

  it('leaving the conversation stops silently', async () => {
    const h = harness({ decisions: [{ action: 'speak', agentIds: ['w'] }] });
    h.ports.stillCurrent = () => false;
    expect(await runGroupTurn(turn(), h.ports)).toBe('left');
    expect(h.log).toEqual([]);
  });

  describe('with fake timers', () => {
    beforeEach(() => void vi.useFakeTimers());
    afterEach(() => void vi.useRealTimers());

    it('a decision past 90 s ends with the time-out note', async () => {
      const h = harness({ decide: () => new Promise(() => {}) });
      const done = runGroupTurn(turn(), h.ports);
      await vi.advanceTimersByTimeAsync(DECISION_TIMEOUT_MS - 1);
      expect(h.log).toEqual([]);
      await vi.advanceTimersByTimeAsync(1);
      expect(await done).toBe('decision-timeout');
      expect(h.log).toEqual(['note 编排决策超时，本轮已停止，请稍后重新发送。']);
    });

    it('the user stop during the decision ends silently', async () => {
      const stop = new AbortController();
      let seen: AbortSignal | undefined;
      const h = harness({ decide: (_b, signal) => ((seen = signal), new Promise(() => {})) });
      const done = runGroupTurn(turn({ signal: stop.signal }), h.ports);
      await vi.advanceTimersByTimeAsync(10);
      stop.abort();
      expect(await done).toBe('stopped');
      expect(seen?.aborted).toBe(true);
      expect(h.log).toEqual([]);
    });
  });
});

describe('member prompt', () => {
  it('names the member and the group, and adds a non-blank persona', () => {
    const prompt = memberPrompt(members[0], members);
    expect(prompt.startsWith('你正在一个多助理群聊中，你就是「文案」本人。群成员：文案、设计。请只以「文案」的身份发言')).toBe(true);
    expect(prompt).toContain('（如「交给文案」「调取给文案使用」）');
    expect(prompt.endsWith('\n\n# 你的人设\n你是文案')).toBe(true);
    expect(memberPrompt({ id: 'x', name: '甲', systemPrompt: '  ' }, members)).not.toContain('# 你的人设');
    expect(memberPrompt({ id: 'x', name: '甲' }, members).split('\n')).toHaveLength(2);
  });

  it('describes a member by 80 code points of its prompt', () => {
    expect(memberDescription({ id: 'x', name: 'x', systemPrompt: '😀'.repeat(100) })).toBe('😀'.repeat(80));
  });

  it('concludes with the record or "(暂无)"', () => {
    expect(conclusionInput('需求', ['甲说', '乙说'])).toBe(
      '用户需求:需求\n\n讨论记录:\n甲说\n\n乙说\n\n请你作为主管综合各方观点:去重提炼、指出共识与分歧,给出可落地结论(要点 → 推荐方案 → 下一步)。用中文,不要逐字复述。',
    );
    expect(conclusionInput('需求', [])).toContain('讨论记录:\n(暂无)\n\n');
  });

  it('shows a member its own words as its own', () => {
    expect(memberView([{ role: 'assistant', content: 'a', agentId: 'w', name: '文案' }], 'w')).toEqual([{ role: 'assistant', content: 'a' }]);
  });
});
