import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../../session/connection';
import { DEVICE, stubBuildSettings } from '../testing/env';
import { installFakeFetch, json } from '../testing/fakeFetch';
import { setUsageRecorder } from '../usageHook';
import { changes, saveMemorySettings } from './changes';
import { queries } from './queries';
import { collectBelow } from './taskTrees';
import { DEFAULT_STALE_MS, queryClient } from './queryClient';

let fake: ReturnType<typeof installFakeFetch>;

beforeEach(() => {
  stubBuildSettings();
  localStorage.setItem('device.apiBase', DEVICE);
  connection.load();
  fake = installFakeFetch();
  queryClient.clear();
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
  setUsageRecorder(null);
});

describe('named queries', () => {
  it('has the shared defaults', () => {
    expect(queryClient.getDefaultOptions().queries).toMatchObject({ staleTime: DEFAULT_STALE_MS, refetchOnWindowFocus: false });
  });

  it.each([
    ['sessions without agent', queries.sessions(), ['sessions', 'all'], {}],
    ['topics without session', queries.topics(null), ['topics', 'all'], { enabled: false }],
    ['topic members', queries.topicMembers(undefined), ['topic-members', 'none'], { enabled: false }],
    ['memory journal', queries.memoryJournal(), ['memories', 'journal', 20], {}],
    ['account', queries.account(), ['account'], { refetchInterval: 30000 }],
    ['models', queries.models(), ['models'], { staleTime: 60000, retry: false }],
    ['skills', queries.serverSkills(), ['server-skills', 'default'], { staleTime: 300000 }],
    ['mcp', queries.mcpServers(), ['mcp-servers', 'global'], { staleTime: 30000 }],
    ['stats', queries.stats(), ['stats'], { staleTime: 30000 }],
    ['tasks', queries.tasks(), ['tasks', '', ''], { refetchInterval: 8000 }],
    ['live runs', queries.taskRuns('t1', true), ['task-runs', 't1'], { refetchInterval: 5000, enabled: true }],
    ['good month', queries.taskCalendar('2026-12'), ['tasks', 'calendar', '2026-12'], { enabled: true }],
    ['bad month', queries.taskCalendar('2026-13'), ['tasks', 'calendar', '2026-13'], { enabled: false }],
  ])('%s', (_name, options, key, extra) => {
    expect(options.queryKey).toEqual(key);
    expect(options).toMatchObject(extra);
  });

  it('turns memory list failures into an empty list', async () => {
    fake.on('GET', '/api/memories', json({ error: 'x' }, 500));
    expect(await queryClient.fetchQuery(queries.memories())).toEqual([]);
  });
});

describe('changes', () => {
  it('mark the lists they touch stale by key prefix', async () => {
    queryClient.setQueryData(['sessions', 'all'], []);
    queryClient.setQueryData(['sessions', 'agent-1'], []);
    queryClient.setQueryData(['topics', 'all'], []);
    fake.on('DELETE', '/api/sessions/s1', new Response(null, { status: 204 }));
    await changes.deleteSession('s1');
    const stale = (key: string[]) => queryClient.getQueryState(key)?.isInvalidated;
    expect([stale(['sessions', 'all']), stale(['sessions', 'agent-1']), stale(['topics', 'all'])]).toEqual([true, true, false]);
  });

  it('records an install from the device list', async () => {
    const recorded: unknown[] = [];
    setUsageRecorder((name, props) => recorded.push([name, props]));
    fake.on('POST', '/api/apps/install', json({ ok: true }));
    await changes.installApp('app-1');
    expect(recorded).toEqual([['app.install', { app_id: 'app-1', source: 'box' }]]);
    expect(fake.calls[0].body).toEqual({ app_id: 'app-1' });
  });

  it('shows new memory settings at once and restores them on failure', async () => {
    queryClient.setQueryData(['memory-settings'], { enabled: true });
    fake.on('PUT', '/api/memories/settings', json({ error: 'nope' }, 500));
    const saving = saveMemorySettings({ enabled: false });
    expect(queryClient.getQueryData(['memory-settings'])).toEqual({ enabled: false });
    await expect(saving).rejects.toThrow('500 nope');
    expect(queryClient.getQueryData(['memory-settings'])).toEqual({ enabled: true });
  });
});

describe('task changes and trees', () => {
  it('an operation marks task lists, the task and its runs stale and records a run', async () => {
    const recorded: unknown[] = [];
    setUsageRecorder((name, props) => recorded.push([name, props]));
    for (const key of [['tasks', '', ''], ['tasks', 'calendar', '2024-06'], ['task', 't1'], ['task-runs', 't1'], ['task', 't2'], ['task-deps', 't1']])
      queryClient.setQueryData(key, {});
    fake.on('POST', '/api/tasks/t1/run', json({}));
    await changes.runTaskNow('t1');
    const stale = (key: string[]) => queryClient.getQueryState(key)?.isInvalidated;
    expect(
      [['tasks', '', ''], ['tasks', 'calendar', '2024-06'], ['task', 't1'], ['task-runs', 't1'], ['task', 't2'], ['task-deps', 't1']].map(stale),
    ).toEqual([true, true, true, true, false, false]);
    expect(recorded).toEqual([['task.run', { task_id: 't1' }]]);
  });

  it('a dependency change marks the dependency record and the lists', async () => {
    for (const key of [['tasks', 'x'], ['task-deps', 't1'], ['task', 't1']]) queryClient.setQueryData(key, {});
    fake.on('DELETE', '/api/tasks/t1/deps/a%2Fb', json({}));
    await changes.removeTaskDep('t1', 'a/b');
    const stale = (key: string[]) => queryClient.getQueryState(key)?.isInvalidated;
    expect([['tasks', 'x'], ['task-deps', 't1'], ['task', 't1']].map(stale)).toEqual([true, true, false]);
  });

  it('creation records the kind', async () => {
    const recorded: unknown[] = [];
    setUsageRecorder((name, props) => recorded.push([name, props]));
    fake.on('POST', '/api/tasks', json({ id: 'n1' }));
    await changes.createTask({ input: 'x', parent_id: 'p' });
    expect(recorded).toEqual([['task.create', { task_id: 'n1', kind: 'subtask' }]]);
  });

  it('plan trees open plans only; descendants open everything; cycles end', async () => {
    const children: Record<string, unknown[]> = {
      p: [{ id: 'd1', kind: 'plan' }, { id: 'j0', kind: 'job' }],
      d1: [{ id: 'j1', kind: 'job' }, { id: 'p', kind: 'plan' }],
      j0: [{ id: 'x' }],
      j1: [],
      x: [],
    };
    fake.on('GET', '/api/tasks?', (call) => json(children[new URL(call.url).searchParams.get('parent_id')!] ?? []));
    const tree = await queryClient.fetchQuery(queries.planTree([{ id: 'p', kind: 'plan' }, { id: 'solo', kind: 'job' }]));
    expect(tree.map((task) => task.id)).toEqual(['d1', 'j0', 'j1', 'p']);
    const below = await queryClient.fetchQuery(queries.descendants('j0'));
    expect(below.map((task) => task.id)).toEqual(['x']);
    expect(queries.planTree([{ id: 'b' }, { id: 'a' }]).queryKey).toEqual(['tasks', 'plan-tree', 'a', 'b']);
    expect(fake.calls.every((call) => call.url.includes('limit=500'))).toBe(true);
  });
});

describe('large task trees', () => {
  it('lists children a few at a time and keeps their order', async () => {
    let running = 0;
    let peak = 0;
    const kids = Array.from({ length: 40 }, (_, index) => ({ id: `k${index}` }));
    const listChildren = async (id: string) => {
      running++;
      peak = Math.max(peak, running);
      await Promise.resolve();
      running--;
      return id === 'root' ? kids : id.endsWith('-leaf') ? [] : [{ id: `${id}-leaf` }];
    };
    const found = await collectBelow([{ id: 'root' }], listChildren, false);
    expect(found.slice(40, 43).map((task) => task.id)).toEqual(['k0-leaf', 'k1-leaf', 'k2-leaf']);
    expect(found).toHaveLength(80);
    expect(peak).toBeLessThanOrEqual(8);
  });
});
