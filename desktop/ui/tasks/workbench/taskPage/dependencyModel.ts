import { compareSiblings } from '../../model/order';
import type { TaskRecord } from '../../model/record';

// Child order by dependencies, and which linked tasks are only indirectly linked.

export interface DepRecord {
  upstream: string[];
  downstream: string[];
}

export function readDeps(value: unknown): DepRecord {
  const record = (value ?? {}) as { upstream?: unknown; downstream?: unknown };
  const ids = (list: unknown) => (Array.isArray(list) ? list.filter((id): id is string => typeof id === 'string') : []);
  return { upstream: ids(record.upstream), downstream: ids(record.downstream) };
}

const byQueue = (a: { task: TaskRecord; index: number }, b: { task: TaskRecord; index: number }) => {
  const [qa, qb] = [a.task.queued_at || '', b.task.queued_at || ''];
  if (qa !== qb) return !qa ? 1 : !qb ? -1 : qa < qb ? -1 : 1;
  return a.index - b.index;
};

/**
 * Children in dependency order once every record is loaded: ready children by queue time (missing
 * last, then list position), cycle members after in the same order. Before that, by queue time.
 */
export function orderChildren(children: readonly TaskRecord[], deps: Map<string, DepRecord> | undefined): TaskRecord[] {
  const entries = children.map((task, index) => ({ task, index }));
  if (!deps || children.some((child) => !deps.has(child.id))) return [...entries].sort(byQueue).map((entry) => entry.task);
  const ids = new Set(children.map((child) => child.id));
  const waiting = new Map(entries.map((entry) => [entry.task.id, new Set(deps.get(entry.task.id)!.upstream.filter((id) => ids.has(id) && id !== entry.task.id))]));
  const done: TaskRecord[] = [];
  let remaining = entries;
  for (;;) {
    const ready = remaining.filter((entry) => waiting.get(entry.task.id)!.size === 0).sort(byQueue);
    if (!ready.length) break;
    const next = ready[0];
    done.push(next.task);
    remaining = remaining.filter((entry) => entry !== next);
    for (const set of waiting.values()) set.delete(next.task.id);
  }
  return [...done, ...[...remaining].sort(byQueue).map((entry) => entry.task)];
}

/** Upstream ids split into direct and indirect (another upstream depends on it), each in sibling order. */
export function splitUpstream(upstream: readonly string[], deps: Map<string, DepRecord>, tasks: Map<string, TaskRecord>) {
  const indirect = upstream.filter((id) => upstream.some((other) => other !== id && deps.get(other)?.upstream.includes(id)));
  return { direct: orderIds(upstream.filter((id) => !indirect.includes(id)), tasks), indirect: orderIds(indirect, tasks) };
}

/** Downstream ids split likewise: indirect when it depends on another downstream task. */
export function splitDownstream(downstream: readonly string[], deps: Map<string, DepRecord>, tasks: Map<string, TaskRecord>) {
  const indirect = downstream.filter((id) => downstream.some((other) => other !== id && deps.get(id)?.upstream.includes(other)));
  return { direct: orderIds(downstream.filter((id) => !indirect.includes(id)), tasks), indirect: orderIds(indirect, tasks) };
}

function orderIds(ids: readonly string[], tasks: Map<string, TaskRecord>): string[] {
  return [...ids].sort((a, b) => {
    const [ta, tb] = [tasks.get(a), tasks.get(b)];
    if (!ta || !tb) return ta ? -1 : tb ? 1 : 0;
    return compareSiblings(ta, tb);
  });
}

/** Candidates for a new upstream: siblings minus the task itself and what is already linked. */
export function upstreamChoices(siblings: readonly TaskRecord[], self: string, deps: DepRecord): TaskRecord[] {
  const linked = new Set([self, ...deps.upstream, ...deps.downstream]);
  return siblings.filter((task) => !linked.has(task.id));
}
