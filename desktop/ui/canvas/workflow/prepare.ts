// Before a run: the plan, each unit's starting state and the cost lines, or the reason not to run.
import type { CanvasNode, CanvasRecord } from '../documents/types';
import type { AiConfig } from '../ai/types';
import { effectiveParams, modeOf, type GenerationMode } from '../editor/generation/params';
import { costSummary, type CostedUnit } from './costSummary';
import { configFingerprint, execFingerprint } from './fingerprint';
import { plan as planOf, PlanGraph, type Plan, type Unit } from './plan';
import { fromUnitStates, wholeRunStates, type UnitState } from './reuse';

export interface PreparedRun {
  plan: Plan;
  states: Map<string, UnitState>;
  lines: string[];
}

export type Prepared = { ok: true; run: PreparedRun } | { ok: false; message: string };

/** The mode, model and amounts a unit generates with. */
export function unitSettings(unit: Unit, node: CanvasNode, record: CanvasRecord, ai: AiConfig) {
  const mode = unit.kind === 'exec' ? modeOf(node) : String(node.metadata.generationMode || 'image');
  const params = effectiveParams(mode as GenerationMode, node, ai, record.generationDefaults);
  const model = unit.kind === 'config' && typeof node.metadata.model === 'string' && node.metadata.model ? node.metadata.model : params.model;
  return { mode, model, params };
}

/** A config or exec unit's current input fingerprint; tail frames and merges have none. */
export function unitFingerprint(unit: Unit, record: CanvasRecord, ai: AiConfig, graph = new PlanGraph(record)): string | null {
  const node = graph.byId.get(unit.nodeId);
  if (!node) return null;
  const inputs = graph.upstream(node);
  if (unit.kind === 'config') return configFingerprint(node, inputs);
  if (unit.kind === 'exec') return execFingerprint(node, unitSettings(unit, node, record, ai).params, inputs);
  return null;
}

export function prepareRun(record: CanvasRecord, ai: AiConfig, startNodeId?: string): Prepared {
  const plan = planOf(record);
  if (plan.units.length === 0) return { ok: false, message: '画布上还没有可执行的生成配置' };
  if (plan.cycle.length > 0) return { ok: false, message: `工作流成环无法执行(涉及 ${plan.cycle.length} 个单元),请检查连线` };
  const graph = new PlanGraph(record);
  let states: Map<string, UnitState>;
  if (startNodeId !== undefined) {
    const start = plan.units.find((u) => u.nodeId === startNodeId);
    if (!start) return { ok: false, message: '该节点不在工作流中' };
    states = fromUnitStates(plan, start.id);
  } else {
    states = wholeRunStates(plan, record, (unit) => unitFingerprint(unit, record, ai, graph));
    if ([...states.values()].every((s) => s === 'skipped')) return { ok: false, message: '所有内容都没有变化,已直接复用现有结果' };
  }
  const costed: CostedUnit[] = plan.units.map((unit) => {
    const node = graph.byId.get(unit.nodeId)!;
    const { mode, model, params } = unitSettings(unit, node, record, ai);
    return { kind: unit.kind, skipped: states.get(unit.id) === 'skipped', mode, model, seconds: params.seconds, count: params.count };
  });
  return { ok: true, run: { plan, states, lines: costSummary(costed) } };
}
