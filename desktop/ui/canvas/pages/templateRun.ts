// One template instance handed to the device as a background run: every unit queued, no reuse.
import { api, fileIdFromRawUrl } from '../../shell/api';
import type { CanvasNode, CanvasRecord } from '../documents/types';
import { buildSteps, type GenerateSettings, type StepSources } from '../workflow/deviceSteps';
import { plan, type Unit } from '../workflow/plan';
import type { UnitState } from '../workflow/reuse';

const text = (value: unknown): string | undefined => (typeof value === 'string' && value !== '' ? value : undefined);

/** Node settings first, then the canvas's defaults for that mode. */
export function templateSettings(canvas: Pick<CanvasRecord, 'generationDefaults'>, unit: Unit, node: CanvasNode): GenerateSettings {
  const meta = node.metadata;
  const mode = unit.kind === 'exec' ? node.type : text(meta.generationMode) ?? 'image';
  const defaults = canvas.generationDefaults?.[mode] ?? {};
  const generation = meta.generation as { prompt?: unknown } | undefined;
  const prompt = unit.kind === 'exec' ? text(generation?.prompt) : text(meta.composerContent) ?? text(meta.prompt);
  return {
    mode,
    model: text(meta.model) ?? text(defaults.model) ?? '',
    prompt: prompt ?? '',
    seconds: meta.seconds ?? defaults.seconds,
    scene: meta.vscene ?? defaults.vscene,
    size: meta.size ?? defaults.size,
  };
}

/** The device file behind a node's media; media kept only in this client cannot go to a background run. */
export function deviceFileRef(node: CanvasNode): string {
  for (const value of [node.metadata.storageKey, node.metadata.content]) {
    if (typeof value !== 'string') continue;
    if (value.startsWith('file:')) return value;
    const id = fileIdFromRawUrl(value);
    if (id) return `file:${id}`;
  }
  throw new Error(`「${node.title || node.id}」的素材还没有保存到设备`);
}

export interface TemplateRunSubmitted {
  runId: string;
  steps: number;
}

export type CreateRun = (record: { project_id: string; steps: unknown[] }) => Promise<unknown>;

export async function submitTemplateRun(canvas: CanvasRecord, createRun: CreateRun = (record) => api.createWorkflowRun(record)): Promise<TemplateRunSubmitted> {
  const workflow = plan(canvas);
  if (!workflow.units.length) throw new Error('模板里没有可执行的生成配置');
  if (workflow.cycle.length) throw new Error('工作流成环,无法执行');
  const states = new Map<string, UnitState>(workflow.units.map((unit) => [unit.id, 'queued']));
  const sources: StepSources = {
    settings: (unit, node) => templateSettings(canvas, unit, node),
    fileRef: async (node) => deviceFileRef(node),
  };
  const steps = await buildSteps(workflow, states, canvas, sources);
  if (!steps.length) throw new Error('没有需要执行的步骤');
  const answer = (await createRun({ project_id: canvas.id, steps })) as { id?: unknown } | null;
  if (typeof answer?.id !== 'string' && typeof answer?.id !== 'number') throw new Error('设备没有返回运行编号');
  return { runId: String(answer.id), steps: steps.length };
}
