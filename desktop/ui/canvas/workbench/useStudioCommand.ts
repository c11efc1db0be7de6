// Each agent command for a workbench is taken off the store and carried out once, also when it
// came before the page opened.
import { useEffect } from 'react';
import { studioCommands, useStudioCommands, type StudioKind } from '../agent/studioCommands';
import { carryOutCommand, type RunOutcome } from './studioCommand';

const carried: Record<StudioKind, number> = { image: 0, video: 0 };

export interface WorkbenchRun<Refusal extends string> {
  setPrompt(prompt: string): void;
  start(): Promise<RunOutcome<Refusal>>;
  refusalText(refusal: Refusal): string;
}

export function useStudioCommand<Refusal extends string>(kind: StudioKind, run: WorkbenchRun<Refusal>): void {
  const command = useStudioCommands((state) => (kind === 'image' ? state.imageCommand : state.videoCommand));
  useEffect(() => {
    if (!command || command.nonce <= carried[kind]) return;
    carried[kind] = command.nonce;
    const store = studioCommands.getState();
    if (kind === 'image') store.clearImageCommand();
    else store.clearVideoCommand();
    void carryOutCommand(command, { ...run, updateTask: store.updateTask });
  }, [command, kind, run]);
}
