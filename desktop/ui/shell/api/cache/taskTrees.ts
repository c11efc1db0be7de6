// Loads every task below some starting tasks, one child list per parent; a visited set stops cycles.

type Task = { id: string; kind?: string };

export const CHILD_LIMIT = 500;

/** Lists below `start`; with `plansOnly` only plans are opened (the starting tasks included). */
export async function collectBelow<T extends Task>(
  start: readonly T[],
  listChildren: (parentId: string) => Promise<T[]>,
  plansOnly: boolean,
): Promise<T[]> {
  const opens = (task: T) => !plansOnly || task.kind === 'plan';
  const visited = new Set<string>();
  const found: T[] = [];
  let frontier = start.filter(opens);
  while (frontier.length) {
    const parents = frontier.filter((task) => !visited.has(task.id));
    parents.forEach((task) => visited.add(task.id));
    const lists = await Promise.all(parents.map((task) => listChildren(task.id)));
    const children = lists.flat();
    found.push(...children);
    frontier = children.filter(opens);
  }
  return found;
}
