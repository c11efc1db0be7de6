// The usage-event queue lives with the live channel; this layer only reports to whoever installs
// a recorder, so it never imports the queue.

export type UsageRecorder = (name: string, props?: Record<string, unknown>) => void;

let recorder: UsageRecorder | null = null;

export function setUsageRecorder(next: UsageRecorder | null): void {
  recorder = next;
}

export function recordUsage(name: string, props?: Record<string, unknown>): void {
  try {
    recorder?.(name, props);
  } catch {
    // usage tracking must never break the caller
  }
}
