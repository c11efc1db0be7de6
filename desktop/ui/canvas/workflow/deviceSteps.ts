// The steps a device run executes, built from the units that are not skipped.
import type { CanvasNode } from '../documents/types';
import type { Board } from '../editor/generation/inputs';
import { PlanGraph, type Plan, type Unit } from './plan';
import type { UnitState } from './reuse';
import { generateParams, stepModel, type StepInput } from './steps';

export type Step =
  | { id: string; type: string; model: string; prompt: string; params: string; inputs: StepInput[]; node_id: string }
  | { id: string; inputs: StepInput[]; node_id: string }
  | { id: string; inputs: StepInput[]; name: string; node_id: string };

/** What a generate step needs to know of its unit (effective parameters for exec, own settings for config). */
export interface GenerateSettings {
  mode: string;
  model: string;
  prompt: string;
  seconds?: unknown;
  scene?: unknown;
  size?: unknown;
}

export interface StepSources {
  settings(unit: Unit, node: CanvasNode): GenerateSettings;
  /** "file:<id>" for a node's picture or clip, uploading it when needed. */
  fileRef(node: CanvasNode): Promise<string>;
}

const MEDIA = new Set(['image', 'video', 'audio']);

function mergeInputs(graph: PlanGraph, node: CanvasNode): CanvasNode[] {
  const videos = graph.incoming(node.id).filter((n) => n.type === 'video' && n.metadata.content);
  const order = Array.isArray(node.metadata.mergeOrder) ? node.metadata.mergeOrder.filter((id): id is string => typeof id === 'string') : [];
  const ranked = order.flatMap((id) => videos.filter((v) => v.id === id));
  return [...new Set([...ranked, ...videos])];
}

export async function buildSteps(plan: Plan, states: ReadonlyMap<string, UnitState>, board: Board, sources: StepSources): Promise<Step[]> {
  const graph = new PlanGraph(board);
  const running = new Set(plan.order.filter((id) => states.get(id) !== 'skipped'));
  const units = new Map(plan.units.map((u) => [u.id, u]));
  const inputOf = async (node: CanvasNode): Promise<StepInput> => {
    const producer = graph.producer(node);
    return producer && running.has(producer) ? { step: producer, index: 0 } : { file: await sources.fileRef(node) };
  };
  const steps: Step[] = [];
  for (const id of plan.order) {
    if (!running.has(id)) continue;
    const unit = units.get(id)!;
    const node = graph.byId.get(unit.nodeId);
    if (!node) continue;
    if (unit.kind === 'tailframe') {
      const source = graph.byId.get(String(node.metadata.tailframeSourceNodeId ?? ''));
      steps.push({ id, inputs: source ? [await inputOf(source)] : [], node_id: node.id });
    } else if (unit.kind === 'merge') {
      const inputs = [];
      for (const video of mergeInputs(graph, node)) inputs.push(await inputOf(video));
      steps.push({ id, inputs, name: '合并视频.mp4', node_id: node.id });
    } else {
      const settings = sources.settings(unit, node);
      const inputs = [];
      for (const upstream of graph.upstream(node).filter((n) => MEDIA.has(n.type))) inputs.push(await inputOf(upstream));
      steps.push({ id, type: settings.mode, model: stepModel(settings.model), prompt: settings.prompt, params: generateParams(settings), inputs, node_id: node.id });
    }
  }
  return steps;
}
