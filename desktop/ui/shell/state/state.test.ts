import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { guardedChange, registerNavigationGuard, resetNavigationGuard } from './navGuard';
import { resetUiStore, useUiStore, SKILLS_KEY, TOPIC_MODEL_KEY, TOPIC_SKILLS_KEY, MODEL_KEY } from './uiStore';
import { filterPaletteEntries, fixedPaletteEntries } from './palette';
import { agentDisplayName, orderAgents, type AgentRecord } from './agents';
import { useDialogStore, dialogs } from './dialogs';
import { normaliseSkills } from './skills';
import { badgeLetters, deviceHasUpdate, statText, userDisplayName } from './userBadge';

const ui = () => useUiStore.getState();

beforeEach(() => {
  localStorage.clear();
  resetNavigationGuard();
  resetUiStore();
});

describe('tabs and history', () => {
  it('back after three changes returns to the second tab, forward to the third, a new change empties forward', () => {
    ui().setTab('office');
    ui().setTab('tasks');
    ui().setTab('files');
    ui().navBack();
    expect(ui().activeTab).toBe('tasks');
    ui().navForward();
    expect(ui().activeTab).toBe('files');
    ui().navBack();
    ui().setTab('apps');
    expect(ui().tabFuture).toEqual([]);
    expect(ui().tabHistory).toEqual(['home', 'office', 'tasks']);
  });

  it('setTab on the active tab changes nothing', () => {
    ui().setTab('home');
    expect(ui().tabHistory).toEqual([]);
  });

  it('openSettings on settings only sets the section; openTask hands over the task', () => {
    ui().openSettings('about');
    expect([ui().activeTab, ui().pendingSettingsSection]).toEqual(['settings', 'about']);
    ui().openSettings('recharge');
    expect(ui().tabHistory).toEqual(['home']);
    expect(ui().pendingSettingsSection).toBe('recharge');
    ui().openTask('t9');
    expect([ui().activeTab, ui().pendingTaskId]).toEqual(['tasks', 't9']);
  });

  it('openAppMarket opens community on the app view', () => {
    ui().openAppMarket();
    expect([ui().activeTab, ui().communityInitialView]).toEqual(['community', 'app']);
  });
});

describe('navigation guard', () => {
  afterEach(() => vi.useRealTimers());

  it('three quick requests under a late guard end on the last, after a single question', async () => {
    let answer!: (ok: boolean) => void;
    const guard = vi.fn(() => new Promise<boolean>((resolve) => (answer = resolve)));
    registerNavigationGuard(guard);
    ui().setTab('office');
    ui().setTab('tasks');
    ui().setTab('files');
    answer(true);
    await Promise.resolve();
    await Promise.resolve();
    expect(guard).toHaveBeenCalledOnce();
    expect(ui().activeTab).toBe('files');
  });

  it.each([
    ['no', () => false],
    ['a failure', () => Promise.reject(new Error('x'))],
    ['a throw', () => { throw new Error('x'); }],
  ])('%s drops the change', async (_, guard) => {
    registerNavigationGuard(guard as () => boolean);
    const change = vi.fn();
    guardedChange(change);
    await Promise.resolve();
    await Promise.resolve();
    expect(change).not.toHaveBeenCalled();
  });

  it('only the last guard counts, and a stale unregister leaves it', () => {
    const offFirst = registerNavigationGuard(() => true);
    registerNavigationGuard(() => false);
    offFirst();
    const change = vi.fn();
    guardedChange(change);
    expect(change).not.toHaveBeenCalled();
  });
});

describe('per-topic settings', () => {
  it('topic selection takes the topic model, accounts and skills, else the global ones', () => {
    localStorage.setItem(MODEL_KEY, 'global-m');
    localStorage.setItem(SKILLS_KEY, JSON.stringify(['g']));
    localStorage.setItem(TOPIC_MODEL_KEY, JSON.stringify({ t1: 'topic-m' }));
    localStorage.setItem(TOPIC_SKILLS_KEY, JSON.stringify({ t1: ['a'] }));
    resetUiStore();
    ui().activateChatTarget('boss', 's1');
    ui().setActiveThread('th');
    ui().setActiveTopic('t1');
    expect([ui().model, ui().agentSkills, ui().activeThreadId]).toEqual(['topic-m', ['a'], null]);
    ui().setChatAccountIds(['acc']);
    ui().setActiveTopic('t2');
    expect([ui().model, ui().agentSkills, ui().chatAccountIds]).toEqual(['global-m', ['g'], []]);
    ui().setActiveSession('s1');
    expect([ui().activeTopicId, ui().chatAccountIds]).toEqual(['t2', []]);
    ui().setActiveTopic('t1');
    expect(ui().chatAccountIds).toEqual(['acc']);
  });

  it('setModel stores the global model and the active topic entry', () => {
    ui().activateChatTarget('a', 's');
    ui().setActiveTopic('t');
    ui().setModel('m2');
    expect(localStorage.getItem(MODEL_KEY)).toBe('m2');
    expect(JSON.parse(localStorage.getItem(TOPIC_MODEL_KEY)!)).toEqual({ t: 'm2' });
  });

  it('stored skills with duplicates load cleaned and are written back', () => {
    localStorage.setItem(SKILLS_KEY, JSON.stringify(['a', ' b ', 'a', '', 3, 'c', 'b']));
    localStorage.setItem(TOPIC_SKILLS_KEY, '{broken');
    resetUiStore();
    expect(ui().agentSkills).toEqual(['a', 'c', 'b']);
    expect(JSON.parse(localStorage.getItem(SKILLS_KEY)!)).toEqual(['a', 'c', 'b']);
    expect(ui().topicSkills).toEqual({});
    expect(normaliseSkills('x')).toEqual([]);
  });

  it('toggleAgentSkill adds at the end or removes', () => {
    ui().toggleAgentSkill('x');
    ui().toggleAgentSkill('y');
    ui().toggleAgentSkill('x');
    expect(ui().agentSkills).toEqual(['y']);
  });
});

describe('drafts', () => {
  it('an empty draft removes the key; clearing honours the expected draft; a session drops its keys', () => {
    const draft = { text: 'hi' };
    ui().setChatComposerDraft('s1:t', draft);
    ui().setChatComposerDraft('s2', { text: 'x' });
    ui().clearChatComposerDraft('s1:t', { text: 'hi' });
    expect(ui().chatComposerDrafts['s1:t']).toBe(draft);
    ui().setChatComposerDraft('s2', { text: '', attachments: [] });
    expect(ui().chatComposerDrafts).not.toHaveProperty('s2');
    ui().setChatComposerDraft('s1', { text: 'y' });
    ui().clearSessionChatComposerDraft('s1');
    expect(ui().chatComposerDrafts).toEqual({});
    ui().setPendingPrompt('go');
    expect(ui().pendingChatDraft).toEqual({ text: 'go', attachments: [] });
  });
});

describe('palette', () => {
  const entries = [
    ...fixedPaletteEntries({ openSettings: vi.fn(), toggleTheme: vi.fn(), openTab: vi.fn() }),
    { id: 'agent:boss', label: 'BOSS', section: '助理', run: vi.fn() },
  ];
  it.each([
    ['', 11],
    ['设置', 1],
    ['导航', 8],
    ['boss', 1],
    ['助理', 1],
    ['ai', 1],
    ['nothing', 0],
  ])('query %j keeps %i entries', (query, count) => expect(filterPaletteEntries(entries, query)).toHaveLength(count));

  it('办公室 in the palette opens tasks', () => {
    const openTab = vi.fn();
    fixedPaletteEntries({ openSettings: vi.fn(), toggleTheme: vi.fn(), openTab }).find((e) => e.label === '办公室')!.run();
    expect(openTab).toHaveBeenCalledWith('tasks');
  });
});

describe('agents', () => {
  const agent = (id: string, extra: Partial<AgentRecord> = {}): AgentRecord => ({ id, name: id, ...extra });
  const employee = { tags: { category: 'digital-employee' } };

  it('orders pinned, employees by table, employees first, then session and own time', () => {
    const agents = [
      agent('plain-old', { updated_at: '2026-01-01' }),
      agent('plain-new', { updated_at: '2026-06-01' }),
      agent('image-designer', employee),
      agent('custom-employee', employee),
      agent('boss', { ...employee, role: 'master' }),
      agent('hidden', { pinned: true, tags: { visibility: 'internal' } }),
      agent('app', { tags: { category: 'app-internal-agent' } }),
      agent('pinned', { pinned: true }),
      agent('with-session'),
    ];
    const sessions = [{ id: 's', agent_id: 'with-session', updated_at: '2026-12-01' }];
    expect(orderAgents(agents, sessions).map((a) => a.id)).toEqual([
      'pinned',
      'boss',
      'image-designer',
      'custom-employee',
      'with-session',
      'plain-new',
      'plain-old',
    ]);
  });

  it.each([
    [{ id: 'b', role: 'master', name: 'x' }, 'BOSS'],
    [{ id: 'a', name: '  小助手 ' }, '小助手'],
    [{ id: 'a', name: '  ' }, '未命名助理'],
  ])('display name of %j', (record, name) => expect(agentDisplayName(record)).toBe(name));
});

describe('dialogs', () => {
  it('a replaced dialog answers its caller as cancelled', async () => {
    const first = dialogs.confirm('删除?');
    const second = dialogs.prompt('名称', 'a');
    await expect(first).resolves.toBe(false);
    useDialogStore.getState().settle(true, 'b');
    await expect(second).resolves.toBe('b');
    const third = dialogs.prompt('x');
    useDialogStore.getState().settle(false);
    await expect(third).resolves.toBeNull();
  });

  it('an alert falls back on an empty message only under an error title', () => {
    void dialogs.alert('保存失败', '');
    expect((useDialogStore.getState().request as { message: string }).message).not.toBe('');
    void dialogs.alert('提示', '');
    expect((useDialogStore.getState().request as { message: string }).message).toBe('');
  });
});

describe('user card', () => {
  it.each([
    [{ display_name: '张三', username: 'zs' }, '张三', '张三'],
    [{ username: 'alice' }, 'alice', 'AL'],
    [null, '未登录', '未登'],
    [{ username: '--' }, '--', 'U'],
  ])('%j', (user, name, badge) => {
    expect(userDisplayName(user)).toBe(name);
    expect(badgeLetters(name)).toBe(badge);
  });

  it('formats stats and reads the device update rule', () => {
    expect([statText(12345), statText(undefined)]).toEqual(['12,345', '—']);
    expect(deviceHasUpdate({ has_update: true, components: [] })).toBe(true);
    expect(deviceHasUpdate({ has_update: true, components: [{ has_update: false }] })).toBe(false);
    expect(deviceHasUpdate({ has_update: false })).toBe(false);
  });
});

describe('approval mode', () => {
  it.each([
    ['auto', 'auto'],
    ['whitelist', 'whitelist'],
    ['manual', 'manual'],
    ['always', 'manual'],
    [undefined, 'manual'],
  ])('%s is kept as %s', (value, mode) => {
    useUiStore.getState().setApprovalMode(value as never);
    expect(useUiStore.getState().approvalMode).toBe(mode);
  });
});
