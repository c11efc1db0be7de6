// Loads every task below some starting tasks, one child list per parent; a visited set stops cycles.

type Task = { id: string; kind?: string };

export const CHILD_LIMIT = 500;

// Large trees would otherwise start thousands of requests at once, which the browser refuses.
const PARALLEL_LISTS = 8;

async function listAll<T>(parents: readonly { id: string }[], listChildren: (parentId: string) => Promise<T[]>): Promise<T[][]> {
  const lists: T[][] = new Array(parents.length);
  let next = 0;
  const worker = async () => {
    while (next < parents.length) {
      const index = next++;
      lists[index] = await listChildren(parents[index].id);
    }
  };
  await Promise.all(Array.from({ length: Math.min(PARALLEL_LISTS, parents.length) }, worker));
  return lists;
}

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
    const lists = await listAll(parents, listChildren);
    const children = lists.flat();
    found.push(...children);
    frontier = children.filter(opens);
  }
  return found;
}
