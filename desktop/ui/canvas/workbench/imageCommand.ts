// The image workbench carrying out an agent's command: new prompt, and a run reported on its task.
import type { StudioCommand, StudioTask } from '../agent/studioCommands';
import type { RunRefusal } from './imageWorkbenchStore';

type Outcome = { refused: RunRefusal } | { ok: boolean; success: number; failed: number; error?: string };

export interface ImageCommandDeps {
  setPrompt(prompt: string): void;
  start(): Promise<Outcome>;
  updateTask(id: string, fields: Partial<StudioTask>): void;
}

/** What a refused start tells the agent's task. */
const TASK_REFUSAL: Record<RunRefusal, string> = {
  请输入生图提示词: '生图参数无效',
  请先完成配置: '生图配置不完整',
  生图工作台已有任务正在运行: '生图工作台已有任务正在运行',
};

export async function carryOutImageCommand(command: StudioCommand, deps: ImageCommandDeps): Promise<void> {
  deps.setPrompt(command.prompt);
  if (!command.run || !command.taskId) return;
  const taskId = command.taskId;
  deps.updateTask(taskId, { status: 'running' });
  try {
    const outcome = await deps.start();
    if ('refused' in outcome) deps.updateTask(taskId, { status: 'failed', error: TASK_REFUSAL[outcome.refused] });
    else deps.updateTask(taskId, { status: outcome.ok ? 'succeeded' : 'failed', successCount: outcome.success, failCount: outcome.failed, ...(outcome.error ? { error: outcome.error } : {}) });
  } catch (error) {
    deps.updateTask(taskId, { status: 'failed', error: error instanceof Error ? error.message : '生成失败' });
  }
}
