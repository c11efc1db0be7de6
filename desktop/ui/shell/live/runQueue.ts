import { create } from 'zustand';

export interface RunQueue {
  slots_used: number;
  slots_total: number;
  queued: number;
}

const PROGRESS_KEPT = 50;

interface RunQueueState {
  queue: RunQueue;
  progress: Record<string, string[]>;
  questions: Record<string, unknown>;
  setQueue(queue: RunQueue): void;
  addProgress(taskId: string, message: string): void;
  setQuestion(taskId: string, question: unknown): void;
  dropQuestion(taskId: string): void;
}

export const INITIAL_RUN_QUEUE: RunQueue = { slots_used: 0, slots_total: 10, queued: 0 };

/** What the live channel's task events tell about the device's run queue. */
export const useRunQueueStore = create<RunQueueState>()((set) => ({
  queue: INITIAL_RUN_QUEUE,
  progress: {},
  questions: {},
  setQueue: (queue) => set({ queue }),
  addProgress: (taskId, message) =>
    set((state) => ({ progress: { ...state.progress, [taskId]: [...(state.progress[taskId] ?? []), message].slice(-PROGRESS_KEPT) } })),
  setQuestion: (taskId, question) => set((state) => ({ questions: { ...state.questions, [taskId]: question } })),
  dropQuestion: (taskId) =>
    set((state) => {
      if (!(taskId in state.questions)) return state;
      const questions = { ...state.questions };
      delete questions[taskId];
      return { questions };
    }),
}));
