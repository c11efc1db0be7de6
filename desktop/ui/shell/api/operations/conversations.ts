import { path, queryText } from '../../device/path';
import { del, get, post, put } from '../deviceRequest';

type Record_ = Record<string, unknown>;

export const conversationOperations = {
  listAgents: () => get('/api/agents'),
  getAgent: (id: string) => get(path`/api/agents/${id}`),
  createAgent: (record: Record_) => post('/api/agents', record),
  updateAgent: (id: string, record: Record_) => put(path`/api/agents/${id}`, record),
  deleteAgent: (id: string) => del(path`/api/agents/${id}`),
  ensureMasterAgent: () => post('/api/agents/ensure-master'),
  bootstrapDefaultAgents: () => post('/api/agents/bootstrap-defaults'),
  importExpert: (record: Record_) => post('/api/agents/import-expert', record),

  listSessionGroups: () => get('/api/session-groups'),
  createSessionGroup: (record: Record_) => post('/api/session-groups', record),
  updateSessionGroup: (id: string, record: Record_) => put(path`/api/session-groups/${id}`, record),
  deleteSessionGroup: (id: string) => del(path`/api/session-groups/${id}`),

  listSessions: (agentId?: string) => get(`/api/sessions${queryText({ agent_id: agentId })}`),
  createSession: (record: Record_) => post('/api/sessions', record),
  updateSession: (id: string, record: Record_) => put(path`/api/sessions/${id}`, record),
  deleteSession: (id: string) => del(path`/api/sessions/${id}`),
  duplicateSession: (id: string, record?: Record_) => post(path`/api/sessions/${id}/duplicate`, record),

  listTopicMembers: (topicId: string) => get(path`/api/topics/${topicId}/members`),
  addTopicMember: (topicId: string, record: Record_) => post(path`/api/topics/${topicId}/members`, record),
  removeTopicMember: (topicId: string, memberId: string) => del(path`/api/topics/${topicId}/members/${memberId}`),

  listTopics: (sessionId?: string) => get(`/api/topics${queryText({ session_id: sessionId })}`),
  getTopic: (id: string) => get(path`/api/topics/${id}`),
  createTopic: (record: Record_) => post('/api/topics', record),
  updateTopic: (id: string, record: Record_) => put(path`/api/topics/${id}`, record),
  deleteTopic: (id: string) => del(path`/api/topics/${id}`),
  autoNameTopic: (id: string) => post(path`/api/topics/${id}/auto-name`),
  suggestReply: (id: string) => post(path`/api/topics/${id}/suggest-reply`),
  clearTopicMessages: (id: string) => del(path`/api/topics/${id}/messages`),

  listQueuedMessages: (topicId: string) => get(path`/api/topics/${topicId}/queue`),
  saveQueuedMessage: (topicId: string, itemId: string, record: Record_) =>
    put(path`/api/topics/${topicId}/queue/${itemId}`, record),
  deleteQueuedMessage: (topicId: string, itemId: string) => del(path`/api/topics/${topicId}/queue/${itemId}`),

  listThreads: (topicId?: string) => get(`/api/threads${queryText({ topic_id: topicId })}`),
  createThread: (record: Record_) => post('/api/threads', record),
  deleteThread: (id: string) => del(path`/api/threads/${id}`),

  listMessages: (topicId?: string, threadId?: string) =>
    get(`/api/messages${queryText({ topic_id: topicId, thread_id: threadId })}`),
  getMessage: (id: string) => get(path`/api/messages/${id}`),
  createMessage: (record: Record_) => post('/api/messages', record),
  updateMessage: (id: string, record: Record_) => put(path`/api/messages/${id}`, record),
  deleteMessage: (id: string) => del(path`/api/messages/${id}`),

  runTool: (tool: string, args: unknown) => post('/api/tools/run', { tool, args }),
  groupDecide: (record: Record_, signal?: AbortSignal) => post('/api/group/decide', record, { signal }),
  submitTask: (input: string, agentId = 'default', userId = 'default') =>
    post('/api/tasks', { input, agent_id: agentId, user_id: userId }),
};
