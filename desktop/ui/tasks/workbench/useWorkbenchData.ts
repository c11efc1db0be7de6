import { useQuery } from '@tanstack/react-query';
import { useMemo } from 'react';
import { queries } from '../../shell/api';
import { planOverviews } from '../model/planOverview';
import type { TaskRecord } from '../model/record';
import { readCalendarPlans } from '../calendar/layout';

const listOf = (value: unknown): TaskRecord[] =>
  Array.isArray(value) ? value.filter((task): task is TaskRecord => !!task && typeof task.id === 'string') : [];

/** Top-level tasks, the trees below their plans, the overviews and the month's calendar plans. */
export function useWorkbenchData(month: string) {
  const top = useQuery(queries.tasks('ROOT', 200));
  const roots = useMemo(() => listOf(top.data), [top.data]);
  const tree = useQuery({ ...queries.planTree(roots), enabled: top.isSuccess });
  const treeTasks = useMemo(() => listOf(tree.data), [tree.data]);
  const all = useMemo(() => {
    const seen = new Set<string>();
    return [...roots, ...treeTasks].filter((task) => !seen.has(task.id) && !!seen.add(task.id));
  }, [roots, treeTasks]);
  const overviews = useMemo(() => planOverviews(all), [all]);
  const calendar = useQuery(queries.taskCalendar(month));
  const calendarPlans = useMemo(() => readCalendarPlans(calendar.data), [calendar.data]);
  return {
    roots,
    all,
    overviews,
    calendarPlans,
    loading: top.isLoading || tree.isLoading || calendar.isLoading,
  };
}
