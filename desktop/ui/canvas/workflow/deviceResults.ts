// Device run results: where each lands, and which were already applied.
import type { CanvasConnection, CanvasNode } from '../documents/types';
import type { UnitKind } from './plan';

export interface RunResult {
  id: string;
  status: string;
  node_id?: string;
  outputs?: string[];
  error?: string;
}

export interface DeviceRun {
  id: string;
  project_id: string;
  status: string;
  created_at?: string;
  results: RunResult[];
}

export type ResultTarget =
  | { kind: 'fill'; nodeId: string; type: 'image' | 'video' }
  | { kind: 'create'; type: 'image' | 'video'; title: string; position: { x: number; y: number }; from: string };

/**
 * Tail-frame and exec results land in the step's own node; merge and video config results in the
 * first empty downstream video, other config results in the first empty downstream image, else a new node.
 */
export function resultTarget(kind: UnitKind, stepNode: CanvasNode, mode: string, nodes: readonly CanvasNode[], connections: readonly CanvasConnection[]): ResultTarget {
  if (kind === 'tailframe') return { kind: 'fill', nodeId: stepNode.id, type: 'image' };
  if (kind === 'exec') return { kind: 'fill', nodeId: stepNode.id, type: stepNode.type === 'video' ? 'video' : 'image' };
  const type = kind === 'merge' || mode === 'video' ? 'video' : 'image';
  const byId = new Map(nodes.map((n) => [n.id, n]));
  const empty = connections
    .filter((c) => c.fromNodeId === stepNode.id)
    .map((c) => byId.get(c.toNodeId))
    .find((n) => n?.type === type && !n.metadata.content);
  if (empty) return { kind: 'fill', nodeId: empty.id, type };
  const title = kind === 'merge' ? '合并视频' : type === 'video' ? '离线生成视频' : '离线生成图片';
  return { kind: 'create', type, title, position: { x: stepNode.position.x + stepNode.width + 96, y: stepNode.position.y }, from: stepNode.id };
}

/** Results already in the canvas: a node carries the result's first output as its storage key. */
export function appliedFromNodes(results: readonly RunResult[], nodes: readonly CanvasNode[]): Set<string> {
  const keys = new Set(nodes.map((n) => n.metadata.storageKey).filter((k): k is string => typeof k === 'string' && k !== ''));
  return new Set(results.filter((r) => r.outputs?.[0] && keys.has(r.outputs[0])).map((r) => r.id));
}

/** Successful results with an output that are not applied yet. */
export const pendingResults = (run: DeviceRun, applied: ReadonlySet<string>): RunResult[] =>
  run.results.filter((r) => r.status === 'success' && typeof r.outputs?.[0] === 'string' && r.outputs[0].startsWith('file:') && !applied.has(r.id));

/** A device state as a unit state: "pending" shows as queued. */
export const unitStateOf = (status: string): string => (status === 'pending' ? 'queued' : status);

export function runEndMessage(status: string): string | null {
  if (status === 'running') return null;
  if (status === 'success') return '离线工作流已完成,产物已回填画布';
  if (status === 'stopped') return '离线工作流已停止';
  return '离线工作流停在断点,修复失败节点后可再次运行';
}

/** The in-page run's closing message. */
export function inPageEndMessage(end: { breakpoint: boolean; stopped: boolean; done: number; reused: number }): string {
  if (end.breakpoint) return `工作流已停在断点:完成 ${end.done} 个单元,请修复失败节点后再次运行(已完成的不会重跑)`;
  if (end.stopped) return `工作流已停止:完成 ${end.done} 个单元`;
  return `工作流完成:执行 ${end.done} 个单元${end.reused > 0 ? `,复用 ${end.reused} 个` : ''}`;
}

/** Node run states kept after a run: only "error" and "skipped". */
export const keptRunState = (state: unknown): string | undefined => (state === 'error' || state === 'skipped' ? state : undefined);
