// Unit and result states as the badges the node boxes show.
import type { CanvasNode } from '../documents/types';
import type { DeviceRun } from './deviceResults';
import type { Plan } from './plan';

const BADGE: Record<string, string | undefined> = { queued: 'queued', pending: 'queued', running: 'running', error: 'error', skipped: 'skipped' };

/** Node id → badge for every unit of the plan; finished units carry none. */
export function badgesOf(plan: Plan, states: ReadonlyMap<string, string>): Map<string, string | undefined> {
  return new Map(plan.units.map((u) => [u.nodeId, BADGE[states.get(u.id) ?? '']]));
}

/** A device run's results as unit states (the step id is the unit id). */
export const deviceStates = (run: DeviceRun): Map<string, string> => new Map(run.results.map((r) => [r.id, r.status]));


/** Nodes with their badges set; untouched nodes are kept as they are. */
export function withBadges(nodes: readonly CanvasNode[], badges: ReadonlyMap<string, string | undefined>): CanvasNode[] {
  return nodes.map((n) => {
    if (!badges.has(n.id) || n.metadata.runState === badges.get(n.id)) return n;
    const metadata = { ...n.metadata, runState: badges.get(n.id) };
    if (metadata.runState === undefined) delete metadata.runState;
    return { ...n, metadata };
  });
}
