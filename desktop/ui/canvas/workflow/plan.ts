// The workflow plan: units per node, their producers and dependencies, and Kahn's order.
import type { CanvasNode } from '../documents/types';
import { inputsOf, type Board } from '../editor/generation/inputs';

export type UnitKind = 'merge' | 'tailframe' | 'exec' | 'config';

export interface Unit {
  id: string;
  kind: UnitKind;
  nodeId: string;
  deps: string[];
}

export interface Plan {
  units: Unit[];
  order: string[];
  cycle: string[];
}

const MEDIA = new Set(['image', 'video', 'audio']);
const filled = (value: unknown): boolean => typeof value === 'string' && value !== '';
const byPosition = (a: CanvasNode, b: CanvasNode) => a.position.y - b.position.y || a.position.x - b.position.x;

export const unitId = (kind: UnitKind, nodeId: string): string => `${kind}:${nodeId}`;

export function unitKindOf(node: CanvasNode, board: Board): UnitKind | null {
  const fn = node.metadata.videoFunction;
  if (node.type === 'merge' || (node.type === 'video' && fn === 'merge')) return 'merge';
  if ((node.type === 'video' && fn === 'tailframe') || (node.type === 'image' && filled(node.metadata.tailframeSourceNodeId))) return 'tailframe';
  if (node.metadata.generation) return 'exec';
  if (MEDIA.has(node.type) && !filled(node.metadata.content) && inputsOf(board, node.id).length > 0) return 'exec';
  if (node.type === 'config') return 'config';
  return null;
}

export class PlanGraph {
  readonly byId: Map<string, CanvasNode>;
  private readonly kinds = new Map<string, UnitKind | null>();

  constructor(readonly board: Board) {
    this.byId = new Map(board.nodes.map((n) => [n.id, n]));
  }

  kind(node: CanvasNode): UnitKind | null {
    if (!this.kinds.has(node.id)) this.kinds.set(node.id, unitKindOf(node, this.board));
    return this.kinds.get(node.id) ?? null;
  }

  incoming(nodeId: string): CanvasNode[] {
    return this.board.connections.filter((c) => c.toNodeId === nodeId).flatMap((c) => this.byId.get(c.fromNodeId) ?? []);
  }

  /** The unit whose result a node carries, following media chains backwards and stopping on loops. */
  producer(node: CanvasNode, visited = new Set<string>()): string | null {
    const kind = this.kind(node);
    if (kind === 'exec' || kind === 'tailframe' || (kind === 'merge' && node.type === 'video')) return unitId(kind, node.id);
    if (!MEDIA.has(node.type) || visited.has(node.id)) return null;
    visited.add(node.id);
    for (const from of this.incoming(node.id)) {
      const kindFrom = this.kind(from);
      if (from.type === 'config' && kindFrom === 'config') return unitId('config', from.id);
      if (from.type === 'merge') return unitId('merge', from.id);
      if (MEDIA.has(from.type)) {
        const found = this.producer(from, visited);
        if (found) return found;
      }
    }
    return null;
  }

  /** Upstream nodes through incoming connections, a group standing for its other members by y then x. */
  upstream(node: CanvasNode): CanvasNode[] {
    return this.incoming(node.id).flatMap((from) =>
      from.type === 'group' ? this.board.nodes.filter((n) => n.metadata.groupId === from.id && n.id !== node.id).sort(byPosition) : [from],
    );
  }

  deps(node: CanvasNode, kind: UnitKind): string[] {
    const sources =
      kind === 'tailframe' ? [this.byId.get(String(node.metadata.tailframeSourceNodeId ?? ''))].filter((n): n is CanvasNode => !!n) : this.upstream(node);
    return [...new Set(sources.map((n) => this.producer(n)).filter((p): p is string => !!p))];
  }
}

export function buildUnits(board: Board): Unit[] {
  const graph = new PlanGraph(board);
  const units = board.nodes.flatMap((node) => {
    const kind = graph.kind(node);
    return kind ? [{ id: unitId(kind, node.id), kind, nodeId: node.id, deps: graph.deps(node, kind) }] : [];
  });
  return [...units.filter((u) => u.kind === 'tailframe'), ...units.filter((u) => u.kind !== 'tailframe')];
}

const byText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** Kahn's sort; the ready list is re-sorted by unit id text after every append. Units left over form the cycle. */
export function orderUnits(units: readonly Unit[]): { order: string[]; cycle: string[] } {
  const known = new Set(units.map((u) => u.id));
  const waiting = new Map(units.map((u) => [u.id, new Set(u.deps.filter((d) => known.has(d) && d !== u.id))]));
  const selfLoops = new Set(units.filter((u) => u.deps.includes(u.id)).map((u) => u.id));
  const ready = units.filter((u) => waiting.get(u.id)!.size === 0 && !selfLoops.has(u.id)).map((u) => u.id).sort(byText);
  const order: string[] = [];
  while (ready.length > 0) {
    const next = ready.shift()!;
    order.push(next);
    for (const unit of units) {
      const pending = waiting.get(unit.id)!;
      if (pending.delete(next) && pending.size === 0 && !selfLoops.has(unit.id)) {
        ready.push(unit.id);
        ready.sort(byText);
      }
    }
  }
  const done = new Set(order);
  return { order, cycle: units.map((u) => u.id).filter((id) => !done.has(id)) };
}

export function plan(board: Board): Plan {
  const units = buildUnits(board);
  return { units, ...orderUnits(units) };
}

/** Units that depend on the given one, directly or not. */
export function dependantsOf(units: readonly Unit[], id: string): Set<string> {
  const found = new Set<string>();
  const visit = (target: string) => {
    for (const unit of units)
      if (unit.deps.includes(target) && !found.has(unit.id) && unit.id !== id) {
        found.add(unit.id);
        visit(unit.id);
      }
  };
  visit(id);
  return found;
}
