// The plan card of the open conversation: its root among the task list, the root's descendants,
// and whether the card has moved into the header chip. Query failures keep the last card.
import { useQuery } from '@tanstack/react-query';
import { useMemo, useRef } from 'react';
import { queries } from '../../shell/api';
import type { TaskRecord } from '../../tasks';
import type { ChatMessage } from '../engine';
import { buildPlanCard, isDocked, planRootOf, type PlanCard } from './buildCard';

const taskList = (value: unknown): TaskRecord[] => {
  const list = Array.isArray(value) ? value : (value as { tasks?: unknown } | undefined)?.tasks;
  return Array.isArray(list) ? list.filter((t): t is TaskRecord => typeof t?.id === 'string') : [];
};

export interface PlanCardState {
  root: TaskRecord;
  card: PlanCard;
  docked: boolean;
}

export function usePlanCard(topicId: string | null, messages: readonly ChatMessage[]): PlanCardState | undefined {
  const tasks = useQuery(queries.chatPlanRoot(topicId)).data;
  const root = useMemo(() => (topicId ? planRootOf(taskList(tasks), topicId) : undefined), [tasks, topicId]);
  const descendants = useQuery(queries.descendants(root?.id)).data;
  const last = useRef<PlanCardState | undefined>(undefined);
  return useMemo(() => {
    if (!root || !descendants) return root ? last.current : undefined;
    const card = buildPlanCard(root, taskList(descendants), Date.now());
    last.current = card ? { root, card, docked: isDocked(root, messages) } : undefined;
    return last.current;
  }, [root, descendants, messages]);
}
