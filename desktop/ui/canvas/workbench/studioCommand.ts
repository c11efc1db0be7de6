// A workbench carrying out an agent's command: new prompt, and a run reported on its task.
import type { StudioCommand, StudioTask } from '../agent/studioCommands';

export type RunOutcome<Refusal extends string = string> = { refused: Refusal } | { ok: boolean; success: number; failed: number; error?: string };

export interface CommandDeps<Refusal extends string> {
  setPrompt(prompt: string): void;
  start(): Promise<RunOutcome<Refusal>>;
  updateTask(id: string, fields: Partial<StudioTask>): void;
  /** What a refused start tells the agent's task. */
  refusalText(refusal: Refusal): string;
}

export async function carryOutCommand<Refusal extends string>(command: StudioCommand, deps: CommandDeps<Refusal>): Promise<void> {
  deps.setPrompt(command.prompt);
  if (!command.run || !command.taskId) return;
  const taskId = command.taskId;
  deps.updateTask(taskId, { status: 'running' });
  try {
    const outcome = await deps.start();
    if ('refused' in outcome) deps.updateTask(taskId, { status: 'failed', error: deps.refusalText(outcome.refused) });
    else deps.updateTask(taskId, { status: outcome.ok ? 'succeeded' : 'failed', successCount: outcome.success, failCount: outcome.failed, ...(outcome.error ? { error: outcome.error } : {}) });
  } catch (error) {
    deps.updateTask(taskId, { status: 'failed', error: error instanceof Error ? error.message : '生成失败' });
  }
}
