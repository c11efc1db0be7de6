import { path, queryText } from '../../device/path';
import { del, get, post, put } from '../deviceRequest';

type Record_ = Record<string, unknown>;

export interface ModelDetails {
  models: unknown[];
  labels: Record<string, string>;
}

async function modelDetails(route: string): Promise<ModelDetails> {
  const reply = await get<{ models?: unknown[]; model_labels?: Record<string, string>; error?: unknown }>(route);
  const models = Array.isArray(reply?.models) ? reply.models : [];
  if (models.length === 0 && reply?.error) {
    throw new Error(typeof reply.error === 'string' ? reply.error : JSON.stringify(reply.error));
  }
  return { models, labels: reply?.model_labels ?? {} };
}

export interface GenModelEntry {
  id: string;
  label?: string;
  [key: string]: unknown;
}

/** The generation-model reply: every list it holds (image, video, embedding, audio, …), by name. */
export interface GenModelLists extends ModelDetails {
  lists: Record<string, GenModelEntry[]>;
}

async function genModelLists(): Promise<GenModelLists> {
  const reply = await get<Record<string, unknown> | null>('/api/gen-models');
  const lists: Record<string, GenModelEntry[]> = {};
  for (const [name, value] of Object.entries(reply ?? {})) if (Array.isArray(value)) lists[name] = value as GenModelEntry[];
  const empty = Object.values(lists).every((list) => list.length === 0);
  if (empty && reply?.error) throw new Error(typeof reply.error === 'string' ? reply.error : JSON.stringify(reply.error));
  const labels = (reply?.model_labels ?? {}) as Record<string, string>;
  return { models: lists.models ?? [], labels, lists };
}

export const generationOperations = {
  listModelDetails: () => modelDetails('/api/models'),
  listModels: async () => (await modelDetails('/api/models')).models,
  getGenModels: genModelLists,

  listGenerations: (type?: string, topicId?: string) => get(`/api/generations${queryText({ type, topic_id: topicId })}`),
  createGeneration: (record: Record_) => post('/api/generations', record),
  deleteGeneration: (id: string) => del(path`/api/generations/${id}`),
  listGenerationCards: (topicId?: string) => get(`/api/generation-cards${queryText({ type: 'image', topic_id: topicId })}`),
  deleteGenerationCard: (id: string) => del(path`/api/generation-cards/${id}`),
  listGenerationLogs: (limit = 200) => get(`/api/generation-logs${queryText({ limit })}`),

  createWorkflowRun: (record: Record_) => post('/api/workflow-runs', record),
  getWorkflowRun: (id: string) => get(path`/api/workflow-runs/${id}`),
  listWorkflowRuns: (projectId?: string) => get(`/api/workflow-runs${queryText({ project_id: projectId })}`),
  stopWorkflowRun: (id: string) => post(path`/api/workflow-runs/${id}/stop`, {}),

  canvasList: () => get('/api/canvas'),
  canvasGetDoc: (id: string) => get(path`/api/canvas/${id}`),
  canvasPutDoc: (id: string, doc: unknown, title?: string) => put(`${path`/api/canvas/${id}`}${queryText({ title })}`, doc),
  canvasDeleteDoc: (id: string) => del(path`/api/canvas/${id}`),

  listMemories: (category?: string) => get(`/api/memories${queryText({ category })}`),
  listMemoryJournal: (limit = 20) => get(`/api/memories/journal${queryText({ limit })}`),
  deleteMemory: (id: string) => del(path`/api/memories/${id}`),
  updateMemory: (id: string, content: string) => put(path`/api/memories/${id}`, { content }),
  getMemorySettings: () => get('/api/memories/settings'),
  putMemorySettings: (record: Record_) => put('/api/memories/settings', record),

  listSettings: (scope = 'global') => get(`/api/settings${queryText({ scope })}`),
  putSetting: (record: Record_) => put('/api/settings', record),
};

