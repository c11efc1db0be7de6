// Which units a whole-canvas run reuses, and which a run from one node covers.
import type { CanvasNode } from '../documents/types';
import type { Board } from '../editor/generation/inputs';
import { dependantsOf, type Plan, type Unit } from './plan';

export type UnitState = 'queued' | 'running' | 'success' | 'error' | 'skipped';

const hasContent = (node: CanvasNode | undefined): boolean => typeof node?.metadata.content === 'string' && node.metadata.content !== '';

/** Whether a node has a downstream node with content that is not in error. */
function hasLiveDownstream(board: Board, nodeId: string): boolean {
  const byId = new Map(board.nodes.map((n) => [n.id, n]));
  return board.connections.some((c) => {
    if (c.fromNodeId !== nodeId) return false;
    const to = byId.get(c.toNodeId);
    return hasContent(to) && to?.metadata.status !== 'error';
  });
}

/** Whether a unit's own results still stand, given its current fingerprint (config and exec units). */
export function reusable(unit: Unit, board: Board, currentFingerprint: string | null): boolean {
  const node = board.nodes.find((n) => n.id === unit.nodeId);
  if (!node) return false;
  const sameInput = currentFingerprint !== null && node.metadata.inputFingerprint === currentFingerprint;
  switch (unit.kind) {
    case 'config':
      return sameInput && hasLiveDownstream(board, node.id);
    case 'exec':
      return sameInput && (hasContent(node) || hasLiveDownstream(board, node.id));
    case 'tailframe':
      return hasContent(node);
    case 'merge':
      return hasLiveDownstream(board, node.id);
  }
}

/** States of a whole-canvas run: a unit is reused only when every unit it depends on is reused too. */
export function wholeRunStates(plan: Plan, board: Board, fingerprintOf: (unit: Unit) => string | null): Map<string, UnitState> {
  const byId = new Map(plan.units.map((u) => [u.id, u]));
  const states = new Map<string, UnitState>();
  for (const id of plan.order) {
    const unit = byId.get(id)!;
    const depsReused = unit.deps.filter((d) => byId.has(d)).every((d) => states.get(d) === 'skipped');
    states.set(id, depsReused && reusable(unit, board, fingerprintOf(unit)) ? 'skipped' : 'queued');
  }
  return states;
}

/** States of a run from one unit: it and everything depending on it run, all else is skipped. */
export function fromUnitStates(plan: Plan, startId: string): Map<string, UnitState> {
  const runs = new Set([startId, ...dependantsOf(plan.units, startId)]);
  return new Map(plan.order.map((id) => [id, runs.has(id) ? 'queued' : 'skipped']));
}

/** After a failure: queued dependants of the failed unit become skipped. */
export function skipDependants(plan: Plan, states: Map<string, UnitState>, failedId: string): Map<string, UnitState> {
  const next = new Map(states);
  next.set(failedId, 'error');
  for (const id of dependantsOf(plan.units, failedId)) if (next.get(id) === 'queued') next.set(id, 'skipped');
  return next;
}

/** The next unit to run: first in order, queued, with all unit dependencies done or skipped. */
export function nextRunnable(plan: Plan, states: ReadonlyMap<string, UnitState>): Unit | null {
  const byId = new Map(plan.units.map((u) => [u.id, u]));
  for (const id of plan.order) {
    if (states.get(id) !== 'queued') continue;
    const unit = byId.get(id)!;
    if (unit.deps.filter((d) => byId.has(d)).every((d) => states.get(d) === 'success' || states.get(d) === 'skipped')) return unit;
  }
  return null;
}
