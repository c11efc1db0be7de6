import type { TaskRecord } from './record';

/** "T-10" … "T-99" from a 31-multiplier hash over the id's UTF-16 units. */
export function shortCode(id: string): string {
  let hash = 0;
  for (let index = 0; index < id.length; index++) hash = (Math.imul(hash, 31) + id.charCodeAt(index)) >>> 0;
  return `T-${(hash % 90) + 10}`;
}

const textOrder = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** Children order: `sort_order`, then `queued_at` as text, then id. */
export function compareSiblings(a: TaskRecord, b: TaskRecord): number {
  return (
    (a.sort_order ?? 0) - (b.sort_order ?? 0) ||
    textOrder(a.queued_at ?? '', b.queued_at ?? '') ||
    textOrder(a.id, b.id)
  );
}

export function sortSiblings<T extends TaskRecord>(tasks: readonly T[]): T[] {
  return [...tasks].sort(compareSiblings);
}

/** Children per parent id, each list in sibling order. */
export function childrenByParent<T extends TaskRecord>(tasks: readonly T[]): Map<string, T[]> {
  const children = new Map<string, T[]>();
  for (const task of tasks) {
    const parent = task.parent_task_id ?? '';
    if (!parent) continue;
    const list = children.get(parent) ?? [];
    list.push(task);
    children.set(parent, list);
  }
  for (const [parent, list] of children) children.set(parent, sortSiblings(list));
  return children;
}
