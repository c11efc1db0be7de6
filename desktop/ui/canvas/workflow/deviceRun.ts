// Following a device run: one chained timer, each successful result applied once.
import { pendingResults, runEndMessage, type DeviceRun, type RunResult } from './deviceResults';

export const POLL_MS = 2500;

export interface RunFollowerHost {
  fetchRun(id: string): Promise<DeviceRun>;
  /** Puts a result into the canvas; a thrown error leaves it for the next poll. */
  apply(result: RunResult): Promise<void>;
  /** The result ids already applied (from session memory, or rebuilt from the nodes). */
  applied: Set<string>;
  saveApplied(applied: ReadonlySet<string>): void;
  showStates(run: DeviceRun): void;
  finished(run: DeviceRun, message: string): void;
  setTimer(step: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

/** Polls a run until it ends or the follower is cancelled (leaving the canvas). */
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
    for (const result of pendingResults(run, host.applied)) {
      try {
        await host.apply(result);
        host.applied.add(result.id);
        host.saveApplied(host.applied);
      } catch {
        // Left unapplied: the next poll tries again.
      }
      if (cancelled) return;
    }
    const end = runEndMessage(run.status);
    const unapplied = pendingResults(run, host.applied).length > 0;
    if (end && !unapplied) host.finished(run, end);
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
