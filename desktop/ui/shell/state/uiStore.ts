// What the shell shows and the user's chat preferences: active tab and its history, chat target,
// per-topic settings, dialog switches, drafts and hand-over values between screens.
import { create } from 'zustand';
import { defaultChatModel, readStored, readStoredObject, removeStored, useBrandStore, writeStored, type ThemeMode } from '../session';
import { recordEvent } from '../track';
import { chooseTheme, primaryColorFor, startTheme } from '../theme/theme';
import { guardedChange } from './navGuard';
import { normaliseSkills, sameList } from './skills';

export type Tab =
  | 'home'
  | 'office'
  | 'tasks'
  | 'workplan'
  | 'image'
  | 'templates'
  | 'community'
  | 'files'
  | 'pages'
  | 'chat'
  | 'agents'
  | 'apps'
  | 'memory'
  | 'settings';

export const MODEL_KEY = 'agent.model';
export const SKILLS_KEY = 'agent.skills.enabled';
export const TOPIC_MODEL_KEY = 'agent.topic.model';
export const TOPIC_ACCOUNTS_KEY = 'agent.topic.accounts';
export const TOPIC_SKILLS_KEY = 'agent.topic.skills';
export const WORKPLAN_APP_KEY = 'agent.workplan.app';
export const WORKDIR_KEY = 'agent.workspace.active';

export interface ChatComposerDraft {
  /** The session the draft is meant for, when it was handed over with a new session. */
  sessionId?: string;
  text: string;
  attachments?: unknown[];
  images?: unknown[];
  file_contexts?: unknown[];
}

export type ApprovalMode = 'manual' | 'whitelist' | 'auto';

const APPROVAL_MODES: readonly string[] = ['manual', 'whitelist', 'auto'];

/** Unknown values fall back to asking every time. */
export const approvalModeOf = (value: unknown): ApprovalMode => (APPROVAL_MODES.includes(value as string) ? (value as ApprovalMode) : 'manual');
type Id = string | null;
type TopicMap<T> = Record<string, T>;

export interface UiState {
  theme: ThemeMode;
  primaryColor: string;
  model: string;
  activeTab: string;
  tabHistory: string[];
  tabFuture: string[];
  activeAgentId: Id;
  activeSessionId: Id;
  activeTopicId: Id;
  activeThreadId: Id;
  lastActiveTopicBySession: Record<string, string>;
  topicPanelOpen: boolean;
  webSearch: boolean;
  deepThinking: boolean;
  agentSkills: string[];
  topicModel: TopicMap<string>;
  topicAccounts: TopicMap<string[]>;
  topicSkills: TopicMap<string[]>;
  chatAccountIds: string[];
  skillManagerOpen: boolean;
  skillManagerAgentId: Id;
  skillManagerSessionId: Id;
  skillManagerTab: string | null;
  skillManagerCreate: boolean;
  createGroupOpen: boolean;
  createGroupMemberAgentId: Id;
  connectionsOpen: boolean;
  marketOpen: boolean;
  communityInitialView: string;
  activeAppId: Id;
  activeAppEntryParams: Record<string, unknown> | null;
  workplanAppId: Id;
  approvalMode: ApprovalMode;
  workdir: string;
  pendingChatDraft: ChatComposerDraft | null;
  chatComposerDrafts: Record<string, ChatComposerDraft>;
  pendingSettingsSection: string | null;
  pendingTaskId: string | null;
  updateNoticeVersion: string | null;

  setTheme(mode: ThemeMode): void;
  toggleTheme(): void;
  setModel(model: string): void;
  setTab(tab: string): void;
  navBack(): void;
  navForward(): void;
  openSettings(section?: string | null): void;
  openTask(taskId: string): void;
  setPendingSettingsSection(section: string | null): void;
  setPendingTaskId(taskId: string | null): void;
  setUpdateNoticeVersion(version: string | null): void;
  setPendingChatDraft(draft: ChatComposerDraft | null): void;
  setPendingPrompt(text: string | null): void;
  setChatComposerDraft(key: string, draft: ChatComposerDraft): void;
  clearChatComposerDraft(key: string, expected?: ChatComposerDraft): void;
  clearSessionChatComposerDraft(key: string): void;
  setActiveAgent(agentId: Id): void;
  setActiveSession(sessionId: Id): void;
  activateChatTarget(agentId: Id, sessionId: Id): void;
  setActiveTopic(topicId: Id): void;
  setActiveThread(threadId: Id): void;
  toggleTopicPanel(): void;
  toggleWebSearch(): void;
  setWebSearch(on: boolean): void;
  toggleDeepThinking(): void;
  setDeepThinking(on: boolean): void;
  setAgentSkills(skills: string[]): void;
  toggleAgentSkill(skill: string): void;
  setTopicSkills(topicId: string, skills: string[]): void;
  setChatAccountIds(ids: string[]): void;
  setSkillManagerOpen(open: boolean, agentId?: Id, sessionId?: Id, tab?: string | null, create?: boolean): void;
  setCreateGroupOpen(open: boolean, memberAgentId?: Id): void;
  setConnectionsOpen(open: boolean): void;
  setMarketOpen(open: boolean): void;
  setActiveApp(appId: Id, entryParams?: Record<string, unknown> | null): void;
  openAppMarket(): void;
  setWorkplanAppId(appId: Id): void;
  setApprovalMode(mode: ApprovalMode): void;
  setWorkdir(workdir: string): void;
}

const writeMap = (key: string, map: Record<string, unknown>) => writeStored(key, JSON.stringify(map));

function readJsonList(key: string): unknown {
  try {
    return JSON.parse(readStored(key) ?? '[]');
  } catch {
    return [];
  }
}

const stringsOf = (value: unknown): string[] => (Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : []);

function loadGlobalSkills(): string[] {
  const stored = readJsonList(SKILLS_KEY);
  const skills = normaliseSkills(stored);
  if (Array.isArray(stored) && !sameList(skills, stored)) writeStored(SKILLS_KEY, JSON.stringify(skills));
  return skills;
}

function loadTopicSkills(): TopicMap<string[]> {
  const stored = readStoredObject(TOPIC_SKILLS_KEY);
  const map: TopicMap<string[]> = {};
  let changed = false;
  for (const [topic, list] of Object.entries(stored)) {
    map[topic] = normaliseSkills(list);
    if (!Array.isArray(list) || !sameList(map[topic], list)) changed = true;
  }
  if (changed) writeMap(TOPIC_SKILLS_KEY, map);
  return map;
}

const globalModel = () => readStored(MODEL_KEY) || defaultChatModel();

function initialState() {
  const brand = useBrandStore.getState().brand;
  const theme = startTheme(brand);
  const topicModel = Object.fromEntries(Object.entries(readStoredObject(TOPIC_MODEL_KEY)).filter(([, v]) => typeof v === 'string')) as TopicMap<string>;
  const topicAccounts = Object.fromEntries(Object.entries(readStoredObject(TOPIC_ACCOUNTS_KEY)).map(([k, v]) => [k, stringsOf(v)]));
  return {
    theme,
    primaryColor: primaryColorFor(theme, brand),
    model: globalModel(),
    activeTab: 'home',
    tabHistory: [] as string[],
    tabFuture: [] as string[],
    activeAgentId: null,
    activeSessionId: null,
    activeTopicId: null,
    activeThreadId: null,
    lastActiveTopicBySession: {} as Record<string, string>,
    topicPanelOpen: true,
    webSearch: false,
    deepThinking: true,
    agentSkills: loadGlobalSkills(),
    topicModel,
    topicAccounts,
    topicSkills: loadTopicSkills(),
    chatAccountIds: [] as string[],
    skillManagerOpen: false,
    skillManagerAgentId: null,
    skillManagerSessionId: null,
    skillManagerTab: null,
    skillManagerCreate: false,
    createGroupOpen: false,
    createGroupMemberAgentId: null,
    connectionsOpen: false,
    marketOpen: false,
    communityInitialView: 'home',
    activeAppId: null,
    activeAppEntryParams: null,
    workplanAppId: readStored(WORKPLAN_APP_KEY),
    approvalMode: 'manual' as ApprovalMode,
    workdir: readStored(WORKDIR_KEY) ?? '',
    pendingChatDraft: null,
    chatComposerDrafts: {} as Record<string, ChatComposerDraft>,
    pendingSettingsSection: null,
    pendingTaskId: null,
    updateNoticeVersion: null,
  } satisfies Partial<UiState>;
}

const isEmptyDraft = (draft: ChatComposerDraft) =>
  !draft.text && !draft.attachments?.length && !draft.images?.length && !draft.file_contexts?.length;

export const useUiStore = create<UiState>()((set, get) => {
  /** Moving to a tab: the current one goes onto the history, the future is emptied. */
  const moveTo = (tab: string, extra: Partial<UiState> = {}) =>
    set((state) =>
      state.activeTab === tab
        ? extra
        : { ...extra, activeTab: tab, tabHistory: [...state.tabHistory, state.activeTab], tabFuture: [] },
    );

  /** Whenever the active topic changes: its thread, model, accounts and skills. */
  function topicSelection(topicId: Id): Partial<UiState> {
    const state = get();
    const storedSkills = topicId ? state.topicSkills[topicId] : undefined;
    return {
      activeTopicId: topicId,
      activeThreadId: null,
      model: (topicId && state.topicModel[topicId]) || globalModel(),
      chatAccountIds: (topicId && state.topicAccounts[topicId]) || [],
      agentSkills: storedSkills ? normaliseSkills(storedSkills) : loadGlobalSkills(),
    };
  }

  function storeSkills(skills: string[]): void {
    writeStored(SKILLS_KEY, JSON.stringify(skills));
    const topic = get().activeTopicId;
    const topicSkills = topic ? { ...get().topicSkills, [topic]: skills } : get().topicSkills;
    if (topic) writeMap(TOPIC_SKILLS_KEY, topicSkills);
    set({ agentSkills: skills, topicSkills });
  }

  return {
    ...initialState(),

    setTheme(mode) {
      const brand = useBrandStore.getState().brand;
      chooseTheme(mode, brand);
      set({ theme: mode, primaryColor: primaryColorFor(mode, brand) });
    },
    toggleTheme() {
      get().setTheme(get().theme === 'dark' ? 'light' : 'dark');
    },
    setModel(model) {
      writeStored(MODEL_KEY, model);
      const topic = get().activeTopicId;
      if (!topic) return set({ model });
      const topicModel = { ...get().topicModel, [topic]: model };
      writeMap(TOPIC_MODEL_KEY, topicModel);
      set({ model, topicModel });
    },

    setTab(tab) {
      if (get().activeTab === tab) return;
      guardedChange(() => moveTo(tab));
    },
    navBack() {
      if (!get().tabHistory.length) return;
      guardedChange(() =>
        set((state) => {
          if (!state.tabHistory.length) return state;
          const history = state.tabHistory.slice(0, -1);
          return { activeTab: state.tabHistory[state.tabHistory.length - 1], tabHistory: history, tabFuture: [state.activeTab, ...state.tabFuture] };
        }),
      );
    },
    navForward() {
      if (!get().tabFuture.length) return;
      guardedChange(() =>
        set((state) => {
          if (!state.tabFuture.length) return state;
          const [next, ...future] = state.tabFuture;
          return { activeTab: next, tabFuture: future, tabHistory: [...state.tabHistory, state.activeTab] };
        }),
      );
    },
    openSettings(section = null) {
      if (get().activeTab === 'settings') return set({ pendingSettingsSection: section });
      guardedChange(() => moveTo('settings', { pendingSettingsSection: section }));
    },
    openTask(taskId) {
      set({ pendingTaskId: taskId });
      get().setTab('tasks');
    },
    setPendingSettingsSection: (section) => set({ pendingSettingsSection: section }),
    setPendingTaskId: (taskId) => set({ pendingTaskId: taskId }),
    setUpdateNoticeVersion: (version) => set({ updateNoticeVersion: version }),

    setPendingChatDraft: (draft) => set({ pendingChatDraft: draft }),
    setPendingPrompt: (text) => set({ pendingChatDraft: text ? { text, attachments: [] } : null }),
    setChatComposerDraft(key, draft) {
      set((state) => {
        const drafts = { ...state.chatComposerDrafts };
        if (isEmptyDraft(draft)) delete drafts[key];
        else drafts[key] = draft;
        return { chatComposerDrafts: drafts };
      });
    },
    clearChatComposerDraft(key, expected) {
      set((state) => {
        if (!(key in state.chatComposerDrafts)) return state;
        if (expected && state.chatComposerDrafts[key] !== expected) return state;
        const drafts = { ...state.chatComposerDrafts };
        delete drafts[key];
        return { chatComposerDrafts: drafts };
      });
    },
    clearSessionChatComposerDraft(key) {
      set((state) => {
        const drafts = Object.fromEntries(Object.entries(state.chatComposerDrafts).filter(([k]) => k !== key && !k.startsWith(`${key}:`)));
        return { chatComposerDrafts: drafts };
      });
    },

    setActiveAgent: (agentId) => set({ activeAgentId: agentId }),
    setActiveSession(sessionId) {
      const remembered = sessionId ? (get().lastActiveTopicBySession[sessionId] ?? null) : null;
      set({ activeSessionId: sessionId, ...topicSelection(remembered) });
    },
    activateChatTarget(agentId, sessionId) {
      if (agentId !== get().activeAgentId && agentId) recordEvent('agent.select', { agent_id: agentId });
      const remembered = sessionId ? (get().lastActiveTopicBySession[sessionId] ?? null) : null;
      set({ activeAgentId: agentId, activeSessionId: sessionId, ...topicSelection(remembered) });
    },
    setActiveTopic(topicId) {
      const session = get().activeSessionId;
      const remembered = { ...get().lastActiveTopicBySession };
      if (session) {
        if (topicId) remembered[session] = topicId;
        else delete remembered[session];
      }
      set({ lastActiveTopicBySession: remembered, ...topicSelection(topicId) });
    },
    setActiveThread: (threadId) => set({ activeThreadId: threadId }),

    toggleTopicPanel: () => set((state) => ({ topicPanelOpen: !state.topicPanelOpen })),
    toggleWebSearch: () => set((state) => ({ webSearch: !state.webSearch })),
    setWebSearch: (on) => set({ webSearch: on }),
    toggleDeepThinking: () => set((state) => ({ deepThinking: !state.deepThinking })),
    setDeepThinking: (on) => set({ deepThinking: on }),

    setAgentSkills: (skills) => storeSkills(normaliseSkills(skills)),
    toggleAgentSkill(skill) {
      const current = get().agentSkills;
      storeSkills(current.includes(skill) ? current.filter((s) => s !== skill) : normaliseSkills([...current, skill]));
    },
    setTopicSkills(topicId, skills) {
      const topicSkills = { ...get().topicSkills, [topicId]: normaliseSkills(skills) };
      writeMap(TOPIC_SKILLS_KEY, topicSkills);
      set({ topicSkills });
    },
    setChatAccountIds(ids) {
      const topic = get().activeTopicId;
      if (!topic) return set({ chatAccountIds: ids });
      const topicAccounts = { ...get().topicAccounts, [topic]: ids };
      writeMap(TOPIC_ACCOUNTS_KEY, topicAccounts);
      set({ chatAccountIds: ids, topicAccounts });
    },

    setSkillManagerOpen(open, agentId = null, sessionId = null, tab = null, create = false) {
      if (open) recordEvent('agent.configure', { agent_id: agentId ?? '', section: tab ?? '', create });
      set({ skillManagerOpen: open, skillManagerAgentId: agentId, skillManagerSessionId: sessionId, skillManagerTab: tab, skillManagerCreate: create });
    },
    setCreateGroupOpen: (open, memberAgentId = null) => set({ createGroupOpen: open, createGroupMemberAgentId: memberAgentId }),
    setConnectionsOpen: (open) => set({ connectionsOpen: open }),
    setMarketOpen(open) {
      if (open) recordEvent('app.market_open');
      set({ marketOpen: open });
    },
    setActiveApp(appId, entryParams = null) {
      guardedChange(() => {
        if (appId) recordEvent('app.open', { app_id: appId });
        moveTo('apps', { activeAppId: appId, activeAppEntryParams: entryParams });
      });
    },
    openAppMarket() {
      guardedChange(() => moveTo('community', { communityInitialView: 'app' }));
    },
    setWorkplanAppId(appId) {
      if (appId) writeStored(WORKPLAN_APP_KEY, appId);
      else removeStored(WORKPLAN_APP_KEY);
      set({ workplanAppId: appId });
    },
    setApprovalMode: (mode) => set({ approvalMode: approvalModeOf(mode) }),
    setWorkdir(workdir) {
      if (workdir) writeStored(WORKDIR_KEY, workdir);
      else removeStored(WORKDIR_KEY);
      set({ workdir });
    },
  };
});

/** Back to the first state, reading storage again (sign-out and tests). */
export function resetUiStore(): void {
  useUiStore.setState(initialState());
}
