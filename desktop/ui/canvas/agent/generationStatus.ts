// `generation_get_status`: canvas nodes and studio tasks in one list, running work first.
import type { CanvasNode } from '../documents/types';
import type { StudioTask } from './studioCommands';

export interface StatusArgs {
  scope?: unknown;
  taskId?: unknown;
  nodeIds?: unknown;
  limit?: unknown;
}

export interface StatusItem {
  id: string;
  source: string;
  status: string;
  kind?: string;
  title?: string;
  prompt: string;
  projectId?: string;
  error?: string;
  updatedAt?: string;
  [field: string]: unknown;
}

const NODE_STATUS: Record<string, string> = { idle: 'idle', loading: 'running', success: 'succeeded', error: 'failed' };
const SCOPES = new Set(['canvas', 'image', 'video']);
const PROMPT_LIMIT = 200;

export const cutPrompt = (text: unknown): string => {
  const trimmed = typeof text === 'string' ? text.trim() : '';
  return trimmed.length > PROMPT_LIMIT ? `${trimmed.slice(0, PROMPT_LIMIT)}...` : trimmed;
};

const text = (value: unknown): string | undefined => (typeof value === 'string' && value ? value : undefined);

function namesGeneration(node: CanvasNode): boolean {
  const meta = node.metadata;
  return node.type === 'config' || !!text(meta.generationMode) || !!text(meta.generationType) || !!text(meta.model);
}

function canvasItems(nodes: readonly CanvasNode[], projectId: string | undefined, nodeIds: string[] | null): StatusItem[] {
  return nodes.flatMap((node) => {
    const status = NODE_STATUS[String(node.metadata.status ?? 'idle')];
    if (!status) return [];
    if (nodeIds ? !nodeIds.includes(node.id) : !(namesGeneration(node) || status === 'running' || status === 'failed')) return [];
    return [{
      id: node.id,
      source: 'canvas',
      status,
      kind: text(node.metadata.generationMode) ?? node.type,
      title: node.title,
      prompt: cutPrompt(text(node.metadata.prompt) ?? node.metadata.composerContent),
      projectId,
      error: text(node.metadata.errorDetails),
    }];
  });
}

const RANK: Record<string, number> = { running: 0, queued: 1 };

export function generationStatus(args: StatusArgs, canvas: { nodes: readonly CanvasNode[]; projectId?: string } | null, tasks: readonly StudioTask[]) {
  const scope = typeof args.scope === 'string' && SCOPES.has(args.scope) ? args.scope : 'all';
  const limit = Math.min(100, Math.max(1, Number.isFinite(Number(args.limit)) && args.limit !== undefined ? Math.round(Number(args.limit)) : 20));
  const taskId = text(args.taskId);
  const nodeIds = Array.isArray(args.nodeIds) ? args.nodeIds.filter((id): id is string => typeof id === 'string') : null;
  const items: StatusItem[] = [];
  if ((scope === 'all' || scope === 'canvas') && (!taskId || nodeIds) && canvas) items.push(...canvasItems(canvas.nodes, canvas.projectId, nodeIds));
  if ((!nodeIds || taskId) && scope !== 'canvas') {
    for (const task of tasks) {
      if (scope !== 'all' && task.kind !== scope) continue;
      if (taskId && task.id !== taskId) continue;
      items.push({ ...task, source: task.kind, prompt: cutPrompt(task.prompt) });
    }
  }
  const sorted = items
    .map((item, index) => ({ item, index }))
    .sort((a, b) => (RANK[a.item.status] ?? 2) - (RANK[b.item.status] ?? 2) || String(b.item.updatedAt ?? '').localeCompare(String(a.item.updatedAt ?? '')) || a.index - b.index)
    .map(({ item }) => item);
  const summary = { idle: 0, queued: 0, running: 0, succeeded: 0, failed: 0 };
  for (const item of sorted) if (item.status in summary) summary[item.status as keyof typeof summary] += 1;
  return { total: sorted.length, summary, tasks: sorted.slice(0, limit) };
}
