import { sortSiblings } from '../../model/order';
import type { TaskRecord } from '../../model/record';

// A task tree as the rows a list shows: children in sibling order under expanded rows, cycles cut.

export interface TreeRow {
  task: TaskRecord;
  depth: number;
  hasChildren: boolean;
}

export function flattenTree(rootId: string, tasks: readonly TaskRecord[], expanded: ReadonlySet<string>): TreeRow[] {
  const children = new Map<string, TaskRecord[]>();
  for (const task of tasks) {
    const parent = task.parent_task_id ?? '';
    children.set(parent, [...(children.get(parent) ?? []), task]);
  }
  const rows: TreeRow[] = [];
  const visit = (parentId: string, depth: number, path: Set<string>) => {
    for (const task of sortSiblings(children.get(parentId) ?? [])) {
      if (path.has(task.id)) continue;
      const hasChildren = (children.get(task.id) ?? []).some((child) => !path.has(child.id) && child.id !== task.id);
      rows.push({ task, depth, hasChildren });
      if (hasChildren && expanded.has(task.id)) visit(task.id, depth + 1, new Set(path).add(task.id));
    }
  };
  visit(rootId, 0, new Set([rootId]));
  return rows;
}
