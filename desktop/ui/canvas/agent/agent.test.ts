import { describe, expect, it } from 'vitest';
import { drivingAgents } from './appBridge';
import { CANCEL_PATH, contextText, runAgentTurn, TOOL_RESULT_PATH, type ToolRunner, type TurnDeps } from './agentTurn';

type Emit = (event: string, data: unknown) => void;

/** A stream the test drives by hand: events go in, and it ends, fails or is aborted when told. */
function harness() {
  const posts: Array<[string, unknown]> = [];
  const log: string[] = [];
  let emit: Emit = () => {};
  let finish: (error?: Error) => void = () => {};
  let body: unknown;
  const deps: TurnDeps = {
    token: async () => 'app-token',
    stream: (_path, sent, _token, onEvent, signal) =>
      new Promise<void>((resolve, reject) => {
        body = sent;
        emit = onEvent;
        finish = (error) => (error ? reject(error) : resolve());
        signal.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
      }),
    post: async (path, sent) => void posts.push([path, sent]),
  };
  const callbacks = {
    onText: (text: string) => log.push(`text:${text}`),
    onToolStart: (name: string) => log.push(`start:${name}`),
    onToolEnd: (name: string, result: unknown) => log.push(`end:${name}:${JSON.stringify(result)}`),
    onDone: () => log.push('done'),
    onError: (message: string) => log.push(`error:${message}`),
  };
  return { deps, callbacks, posts, log, emit: (e: string, d: unknown) => emit(e, d), finish: (e?: Error) => finish(e), body: () => body };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function tools(slow?: Promise<unknown>): ToolRunner {
  return {
    catalogue: [{ name: 'canvas_add_text', description: 'd', parameters: { type: 'object' } }],
    run: (name) => {
      if (name === 'canvas_add_text') return slow ?? Promise.resolve({ ok: true });
      if (name === 'boom') return Promise.reject(new Error('坏了'));
      return undefined;
    },
  };
}

describe('agent turn', () => {
  it('streams text, answers tools with the right ids while reading on, and ends once', async () => {
    const h = harness();
    let release: (value: unknown) => void = () => {};
    const slow = new Promise((resolve) => (release = resolve));
    const turn = runAgentTurn('画一只猫', { snapshot: { nodes: [] }, agentId: 'a1' }, tools(slow), h.callbacks, h.deps);
    await settle();
    expect(h.body()).toMatchObject({ input: '画一只猫', context: '{"nodes":[]}', agent_id: 'a1', tools: [{ name: 'canvas_add_text' }] });
    expect(h.body()).not.toHaveProperty('model');
    h.emit('session', { session_id: 's1' });
    h.emit('site_tool_call', { name: 'canvas_add_text', args: { text: 'x' }, call_id: 'c1' });
    h.emit('chat', { type: 'assistant.delta', text: '好的' });
    h.emit('site_tool_call', { name: 'x', call_id: 'c2', session_id: 's2' });
    h.emit('site_tool_call', { name: 'boom', call_id: 'c3' });
    h.emit('chat', { type: 'assistant.other', text: 'ignored' });
    await settle();
    expect(h.log).toContain('text:好的'); // the slow tool did not hold the reader up
    release({ id: 'n1' });
    h.finish();
    await turn.finished;
    await settle();
    expect(h.posts).toEqual([
      [TOOL_RESULT_PATH, { session_id: 's2', call_id: 'c2', result: '{"error":"未知工具: x"}' }],
      [TOOL_RESULT_PATH, { session_id: 's1', call_id: 'c3', result: '{"error":"坏了"}' }],
      [TOOL_RESULT_PATH, { session_id: 's1', call_id: 'c1', result: '{"id":"n1"}' }],
    ]);
    expect(h.log.filter((line) => line === 'done')).toHaveLength(1);
  });

  it('an error event ends the turn once with its text, else "Agent 出错"', async () => {
    for (const [payload, text] of [[{ error: '额度用完' }, '额度用完'], [{}, 'Agent 出错']] as const) {
      const h = harness();
      const turn = runAgentTurn('x', {}, tools(), h.callbacks, h.deps);
      await settle();
      h.emit('error', payload);
      h.emit('chat', { type: 'assistant.delta', text: 'late' });
      await turn.finished;
      expect(h.log).toEqual([`error:${text}`]);
    }
  });

  it('cancel after the session posts cancel; before it only aborts; both count as done', async () => {
    const after = harness();
    const one = runAgentTurn('x', {}, tools(), after.callbacks, after.deps);
    await settle();
    after.emit('session', { session_id: 's9' });
    one.cancel();
    await one.finished;
    expect(after.posts).toEqual([[CANCEL_PATH, { session_id: 's9' }]]);
    expect(after.log).toEqual(['done']);

    const before = harness();
    const two = runAgentTurn('x', {}, tools(), before.callbacks, before.deps);
    await settle();
    two.cancel();
    await two.finished;
    expect(before.posts).toEqual([]);
    expect(before.log).toEqual(['done']);
  });

  it('a failed stream ends with its message', async () => {
    const h = harness();
    const turn = runAgentTurn('x', {}, tools(), h.callbacks, h.deps);
    await settle();
    h.finish(new Error('403'));
    await turn.finished;
    expect(h.log).toEqual(['error:403']);
  });
});

describe('agent helpers', () => {
  it('cuts the context at 6000 characters with a mark', () => {
    expect(contextText({ a: 'x'.repeat(7000) })).toMatch(/^\{"a":"x+…\(截断\)$/);
    expect(contextText({ a: 'x'.repeat(7000) })).toHaveLength(6000 + '…(截断)'.length);
    expect(contextText(undefined)).toBe('');
    const loop: Record<string, unknown> = {};
    loop.self = loop;
    expect(contextText(loop)).toBe('');
  });

  it('hides master agents and reads a non-list as none', () => {
    expect(drivingAgents([{ id: 1, name: '画师' }, { id: 'boss', name: 'BOSS', role: 'master' }, { name: 'no id' }])).toEqual([{ id: '1', name: '画师', role: undefined }]);
    expect(drivingAgents({ items: [] })).toEqual([]);
  });
});
