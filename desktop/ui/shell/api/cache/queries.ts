import { keepPreviousData, queryOptions } from '@tanstack/react-query';
import { api } from '../api';
import { CHILD_LIMIT, collectBelow } from './taskTrees';

// Named queries: fixed keys and timings. Screens pass these to useQuery.

const optional = (id: string | null | undefined) => ({ enabled: !!id });

export const MONTH_PATTERN = /^\d{4}-(0[1-9]|1[0-2])$/;

export const queries = {
  agents: () => queryOptions({ queryKey: ['agents'], queryFn: () => api.listAgents() }),
  agent: (id?: string | null) => queryOptions({ queryKey: ['agent', id], queryFn: () => api.getAgent(id!), ...optional(id) }),
  sessions: (agentId?: string | null) =>
    queryOptions({ queryKey: ['sessions', agentId || 'all'], queryFn: () => api.listSessions(agentId || undefined) }),
  topics: (sessionId?: string | null) =>
    queryOptions({ queryKey: ['topics', sessionId || 'all'], queryFn: () => api.listTopics(sessionId!), ...optional(sessionId) }),
  topicMembers: (topicId?: string | null) =>
    queryOptions({ queryKey: ['topic-members', topicId || 'none'], queryFn: () => api.listTopicMembers(topicId!), ...optional(topicId) }),
  threads: (topicId?: string | null) =>
    queryOptions({ queryKey: ['threads', topicId], queryFn: () => api.listThreads(topicId!), ...optional(topicId) }),
  messages: (topicId?: string | null) =>
    queryOptions({ queryKey: ['messages', topicId], queryFn: () => api.listMessages(topicId!), ...optional(topicId) }),
  files: (libId?: string | null) =>
    queryOptions({ queryKey: ['files', libId || 'all'], queryFn: () => api.listFiles(libId || undefined) }),
  kbs: () => queryOptions({ queryKey: ['kbs'], queryFn: () => api.listKnowledgeBases() }),
  knowledgeLibraries: () => queryOptions({ queryKey: ['knowledge-libraries'], queryFn: () => api.listKnowledgeLibraries() }),
  pages: () => queryOptions({ queryKey: ['pages'], queryFn: () => api.listPages() }),
  pageVersions: (id: string) => queryOptions({ queryKey: ['page-versions', id], queryFn: () => api.listPageVersions(id) }),
  meetings: () => queryOptions({ queryKey: ['meetings'], queryFn: () => api.listMeetings() }),
  meetingSegments: (id: string) => queryOptions({ queryKey: ['meeting-segments', id], queryFn: () => api.listMeetingSegments(id) }),
  meetingSpeakers: (id: string) => queryOptions({ queryKey: ['meeting-speakers', id], queryFn: () => api.listMeetingSpeakers(id) }),
  memories: (category?: string | null) =>
    queryOptions({
      queryKey: ['memories', category || 'all'],
      queryFn: () => api.listMemories(category || undefined).catch(() => []),
    }),
  memoryJournal: (limit = 20) =>
    queryOptions({ queryKey: ['memories', 'journal', limit], queryFn: () => api.listMemoryJournal(limit).catch(() => []) }),
  memorySettings: () => queryOptions({ queryKey: ['memory-settings'], queryFn: () => api.getMemorySettings(), retry: false }),
  account: () => queryOptions({ queryKey: ['account'], queryFn: () => api.getAccount(), refetchInterval: 30000 }),
  paymentOrders: (page: number, size: number, keyword = '') =>
    queryOptions({
      queryKey: ['payment-orders', page, size, keyword],
      queryFn: () => api.listPaymentOrders(page, size, keyword),
      retry: false,
      placeholderData: keepPreviousData,
    }),
  creditSummary: (userId: string | number | undefined) =>
    queryOptions({ queryKey: ['credit-summary', userId], queryFn: () => api.creditSummary(), refetchInterval: 30000, retry: false }),
  creditLots: (userId: string | number | undefined, page: number, size: number) =>
    queryOptions({
      queryKey: ['credit-lots', userId, page, size],
      queryFn: () => api.creditLots(page, size),
      retry: false,
      placeholderData: keepPreviousData,
    }),
  creditUsage: (userId: string | number | undefined, page: number, size: number) =>
    queryOptions({
      queryKey: ['credit-usage', userId, page, size],
      queryFn: () => api.creditUsage(page, size),
      retry: false,
      placeholderData: keepPreviousData,
    }),
  models: () => queryOptions({ queryKey: ['models'], queryFn: () => api.listModelDetails(), staleTime: 60000, retry: false }),
  genModels: () => queryOptions({ queryKey: ['gen-models'], queryFn: () => api.getGenModels(), staleTime: 60000 }),
  serverSkills: (agentId?: string | null) =>
    queryOptions({ queryKey: ['server-skills', agentId || 'default'], queryFn: () => api.listSkills(agentId || undefined), staleTime: 300000 }),
  scriptSkillDefs: () => queryOptions({ queryKey: ['script-skill-defs'], queryFn: () => api.listScriptSkills(), staleTime: 300000 }),
  mcpServers: () => queryOptions({ queryKey: ['mcp-servers', 'global'], queryFn: () => api.listMCPServers(), staleTime: 30000 }),
  connections: () => queryOptions({ queryKey: ['connections', 'all'], queryFn: () => api.listConnections() }),
  marketApps: () => queryOptions({ queryKey: ['market-apps'], queryFn: () => api.listMarketApps() }),
  installedApps: () => queryOptions({ queryKey: ['installed-apps'], queryFn: () => api.listInstalledApps() }),
  stats: () => queryOptions({ queryKey: ['stats'], queryFn: () => api.getStats(), staleTime: 30000 }),
  tasks: (parentId?: string | null, limit?: number | null) =>
    queryOptions({
      queryKey: ['tasks', parentId ?? '', limit ?? ''],
      queryFn: () => api.listTasks(parentId || undefined, limit ?? undefined),
      refetchInterval: 8000,
    }),
  taskCalendar: (month: string) =>
    queryOptions({
      queryKey: ['tasks', 'calendar', month],
      queryFn: () => api.taskCalendar(month),
      enabled: MONTH_PATTERN.test(month),
      refetchInterval: 8000,
    }),
  task: (id?: string | null) =>
    queryOptions({ queryKey: ['task', id], queryFn: () => api.getTask(id!), refetchInterval: 8000, ...optional(id) }),
  // runs poll only while the task is active; dependencies refresh when marked stale
  taskRuns: (id?: string | null, live = false) =>
    queryOptions({ queryKey: ['task-runs', id], queryFn: () => api.taskRuns(id!), refetchInterval: live ? 5000 : false, ...optional(id) }),
  taskDeps: (id?: string | null) => queryOptions({ queryKey: ['task-deps', id], queryFn: () => api.taskDeps(id!), ...optional(id) }),
  /** Every task below the given top-level plans. */
  planTree: (roots: readonly TaskNode[]) =>
    queryOptions({
      queryKey: ['tasks', 'plan-tree', ...roots.map((root) => root.id).sort()],
      queryFn: () => collectBelow(roots, listChildren, true),
      refetchInterval: 8000,
    }),
  /** The task list a conversation looks for its plan in. */
  chatPlanRoot: (topicId?: string | null) =>
    queryOptions({ queryKey: ['tasks', 'chat-plan-root'], queryFn: () => api.listTasks(undefined, 100), refetchInterval: 8000, ...optional(topicId) }),
  descendants: (id?: string | null) =>
    queryOptions({
      queryKey: ['tasks', 'descendants', id],
      queryFn: () => collectBelow([{ id: id! }], listChildren, false),
      refetchInterval: 8000,
      placeholderData: keepPreviousData,
      ...optional(id),
    }),
};

type TaskNode = { id: string; kind?: string };

async function listChildren(parentId: string): Promise<TaskNode[]> {
  const list = await api.listTasks(parentId, CHILD_LIMIT);
  return Array.isArray(list) ? (list as TaskNode[]) : [];
}

/** A model's label from the `models` reply, or the id itself. */
export function modelLabel(labels: Record<string, string> | undefined, id: string): string {
  return labels?.[id] || id;
}
