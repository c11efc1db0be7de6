// Following a device run: one chained timer; a result is placed once, and counts as applied only
// once the saved canvas carries it, so a reload before the save cannot lose a paid result.
import { pendingResults, runEndMessage, type DeviceRun, type RunResult } from './deviceResults';

export const POLL_MS = 2500;

export interface RunFollowerHost {
  fetchRun(id: string): Promise<DeviceRun>;
  /** Puts a result into the canvas; a thrown error leaves it for the next poll. */
  apply(result: RunResult): Promise<void>;
  /** Result ids whose output a node of the live canvas carries (placed, maybe not saved yet). */
  placed(run: DeviceRun): ReadonlySet<string>;
  /** Result ids whose output a node of the saved canvas carries: only these are applied. */
  saved(run: DeviceRun): ReadonlySet<string>;
  showStates(run: DeviceRun): void;
  finished(run: DeviceRun, message: string): void;
  setTimer(step: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

/** Polls a run until it ends with every result saved, or the follower is cancelled (leaving the canvas). */
export function followRun(runId: string, host: RunFollowerHost): { cancel(): void } {
  let timer: unknown = null;
  let cancelled = false;
  const poll = async () => {
    timer = null;
    let run: DeviceRun;
    try {
      run = await host.fetchRun(runId);
    } catch {
      // A failed poll is ignored; the next one is scheduled.
      if (!cancelled) timer = host.setTimer(poll, POLL_MS);
      return;
    }
    if (cancelled) return;
    host.showStates(run);
    for (const result of pendingResults(run, host.placed(run))) {
      try {
        await host.apply(result);
      } catch {
        // Left unplaced: the next poll tries again.
      }
      if (cancelled) return;
    }
    const end = runEndMessage(run.status);
    if (end && pendingResults(run, host.saved(run)).length === 0) host.finished(run, end);
    else timer = host.setTimer(poll, POLL_MS);
  };
  void poll();
  return {
    cancel() {
      cancelled = true;
      if (timer !== null) host.clearTimer(timer);
      timer = null;
    },
  };
}
