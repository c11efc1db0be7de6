// Labels of the run board ("/runs").
import { formatBeijing } from '../../shared/time/beijing';
import type { CanvasRecord } from '../documents/types';
import type { DeviceRun, RunResult } from './deviceResults';

export const BOARD_REFRESH_MS = 3000;

const RUN_STATUS: Record<string, string> = { running: '执行中', success: '已完成', error: '停在断点', stopped: '已停止' };
const RESULT_STATUS: Record<string, string> = { pending: '排队', running: '生成中', success: '完成', error: '失败', skipped: '跳过' };

export const runStatusLabel = (status: string): string => RUN_STATUS[status] ?? status;
export const resultStatusLabel = (status: string): string => RESULT_STATUS[status] ?? status;

/** The run's canvas: agent runs as "Agent · " + title, else the canvas title, else "画布". */
export function runCanvasLabel(projectId: string, titleOf: (canvasId: string) => string | undefined): string {
  if (projectId.startsWith('agent:')) return `Agent · ${titleOf(projectId.slice('agent:'.length)) || '画布工作流'}`;
  return titleOf(projectId) || '画布';
}

const isResult = (value: unknown): value is RunResult => !!value && typeof value === 'object' && typeof (value as RunResult).id === 'string';

/** The runs of a list reply that the board can show: an id and results that each carry a step id. */
export function boardRuns(reply: unknown): DeviceRun[] {
  if (!Array.isArray(reply)) return [];
  return reply.filter((run): run is DeviceRun => !!run && typeof run.id === 'string' && Array.isArray(run.results) && run.results.every(isResult));
}

/** The run's creation time in Beijing time; empty when the device sent none or one that is no time. */
export function createdText(createdAt: unknown): string {
  const instant = typeof createdAt === 'string' ? Date.parse(createdAt) : NaN;
  return Number.isFinite(instant) ? formatBeijing(instant) : '';
}

export const runProgress = (run: DeviceRun, createdText: string): string =>
  `${run.results.filter((r) => r.status === 'success' || r.status === 'skipped').length}/${run.results.length} · ${createdText}`;

const ACTIONS: Record<string, string> = { merge: '合并', tailframe: '尾帧' };

/** "{action} · " + node title (else node id, else step id). */
export function resultLine(result: RunResult, titleOf: (nodeId: string) => string | undefined): string {
  const kind = result.id.split(':')[0];
  const name = (result.node_id && titleOf(result.node_id)) || result.node_id || result.id;
  return `${ACTIONS[kind] ?? '生成'} · ${name}`;
}

export const firstError = (run: DeviceRun): string | undefined => run.results.find((r) => r.error)?.error;

/** Title lookups over the canvases and templates a run can belong to. */
export function boardTitles(records: readonly CanvasRecord[]): { canvas(id: string): string | undefined; node(id: string): string | undefined } {
  const canvases = new Map(records.map((r) => [r.id, r.title]));
  const nodes = new Map(records.flatMap((r) => r.nodes.map((n) => [n.id, n.title] as const)));
  return { canvas: (id) => canvases.get(id), node: (id) => nodes.get(id) };
}
