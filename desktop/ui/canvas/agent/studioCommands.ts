// Commands the agent sends to the image and video workbenches, and the tasks they report back on.
import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';

export type StudioKind = 'image' | 'video';
export type StudioTaskStatus = 'queued' | 'running' | 'succeeded' | 'failed';

/** The tool's fields: the prompt, whether to run, and whatever else the studio reads. */
export interface CommandFields {
  prompt: string;
  run: boolean;
  [field: string]: unknown;
}

export type StudioCommand = CommandFields & { nonce: number; taskId?: string };

export interface StudioTask {
  id: string;
  kind: StudioKind;
  status: StudioTaskStatus;
  prompt: string;
  error?: string;
  successCount?: number;
  failCount?: number;
  createdAt: string;
  updatedAt: string;
}

export const MOST_TASKS = 30;

/** What a run task reads when a newer command replaced its own before the studio took it. */
export const STUDIO_BUSY: Record<StudioKind, string> = { image: '生图工作台已有任务正在运行', video: '视频工作台已有任务正在运行' };

interface StudioCommandState {
  imageCommand: StudioCommand | null;
  videoCommand: StudioCommand | null;
  tasks: StudioTask[];
  nonce: number;
  dispatchImage(command: CommandFields): StudioCommand;
  dispatchVideo(command: CommandFields): StudioCommand;
  updateTask(id: string, fields: Partial<Omit<StudioTask, 'id' | 'kind' | 'createdAt'>>): void;
  clearImageCommand(): void;
  clearVideoCommand(): void;
}

export function createStudioCommandStore(now: () => Date = () => new Date()) {
  return createStore<StudioCommandState>()((set, get) => {
    /** One nonce counter for both kinds; only commands that run make a task. */
    const dispatch = (kind: StudioKind, fields: CommandFields): StudioCommand => {
      const nonce = get().nonce + 1;
      const taskId = fields.run ? `${kind}-${nonce}` : undefined;
      const command: StudioCommand = { ...fields, nonce, ...(taskId ? { taskId } : {}) };
      const time = now().toISOString();
      // a command still waiting here is never carried out: its task fails instead of staying queued
      const replaced = (kind === 'image' ? get().imageCommand : get().videoCommand)?.taskId;
      const earlier = get().tasks.map((task) => (task.id === replaced && task.status === 'queued' ? { ...task, status: 'failed' as const, error: STUDIO_BUSY[kind], updatedAt: time } : task));
      const tasks = taskId ? [{ id: taskId, kind, status: 'queued' as const, prompt: fields.prompt, createdAt: time, updatedAt: time }, ...earlier].slice(0, MOST_TASKS) : earlier;
      set({ nonce, tasks, ...(kind === 'image' ? { imageCommand: command } : { videoCommand: command }) });
      return command;
    };
    return {
      imageCommand: null,
      videoCommand: null,
      tasks: [],
      nonce: 0,
      dispatchImage: (fields) => dispatch('image', fields),
      dispatchVideo: (fields) => dispatch('video', fields),
      updateTask: (id, fields) => set({ tasks: get().tasks.map((task) => (task.id === id ? { ...task, ...fields, updatedAt: now().toISOString() } : task)) }),
      clearImageCommand: () => set({ imageCommand: null }),
      clearVideoCommand: () => set({ videoCommand: null }),
    };
  });
}

export const studioCommands = createStudioCommandStore();
export const useStudioCommands = <T>(select: (state: StudioCommandState) => T): T => useStore(studioCommands, select);
