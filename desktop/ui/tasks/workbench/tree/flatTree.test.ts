import { describe, expect, it } from 'vitest';
import type { TaskRecord } from '../../model/record';
import { flattenTree } from './flatTree';

const tasks: TaskRecord[] = [
  { id: 'b', parent_task_id: 'root', sort_order: 2 },
  { id: 'a', parent_task_id: 'root', sort_order: 1 },
  { id: 'a1', parent_task_id: 'a' },
  { id: 'loop', parent_task_id: 'a1' },
  { id: 'a1', parent_task_id: 'loop' },
];

describe('flat task tree', () => {
  it('lists top rows in sibling order and opens expanded ones, indenting by depth', () => {
    expect(flattenTree('root', tasks, new Set()).map((row) => [row.task.id, row.depth, row.hasChildren])).toEqual([
      ['a', 0, true],
      ['b', 0, false],
    ]);
    expect(flattenTree('root', tasks, new Set(['a', 'a1', 'loop'])).map((row) => `${row.task.id}@${row.depth}`)).toEqual(['a@0', 'a1@1', 'loop@2', 'b@0']);
  });
});
