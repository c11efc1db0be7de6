// Waiting for the device's update to finish: one status request at a time, every 2 s, for at most
// five minutes; two non-running answers in a row end it.
import type { DeviceOutcome } from './updateModel';

export const STATUS_INTERVAL_MS = 2000;
export const STATUS_DEADLINE_MS = 5 * 60 * 1000;
export const RESTARTING_LINE = '[服务端重启中，等待恢复…]';

export interface UpdateStatus {
  operation_id?: string;
  running?: boolean;
  result?: string;
  message?: string;
  log?: string;
}

export interface WaitPorts {
  status(): Promise<UpdateStatus>;
  sleep(ms: number): Promise<void>;
  now(): number;
  showLog(log: string): void;
}

const KNOWN_RESULTS = ['succeeded', 'failed', 'rolled_back', 'rollback_failed'] as const;

export function withRestartingLine(log: string): string {
  if (log.trimEnd().endsWith(RESTARTING_LINE)) return log;
  return log ? `${log.replace(/\n+$/, '')}\n${RESTARTING_LINE}` : RESTARTING_LINE;
}

function outcomeOf(status: UpdateStatus, operationId: string): DeviceOutcome {
  if (status.operation_id !== operationId) return { kind: 'indeterminate', reason: 'operation-mismatch', message: status.message };
  const result = KNOWN_RESULTS.find((r) => r === status.result);
  return result
    ? { kind: 'result', result, message: status.message }
    : { kind: 'indeterminate', reason: 'result-missing', message: status.message };
}

export async function waitForDeviceUpdate(ports: WaitPorts, operationId: string, log = ''): Promise<DeviceOutcome> {
  const started = ports.now();
  let settled = 0;
  for (;;) {
    await ports.sleep(STATUS_INTERVAL_MS);
    if (ports.now() - started >= STATUS_DEADLINE_MS) return { kind: 'indeterminate', reason: 'timeout' };
    let status: UpdateStatus;
    try {
      status = (await ports.status()) ?? {};
    } catch {
      // The device restarts its services during the update; its answers come back later.
      settled = 0;
      log = withRestartingLine(log);
      ports.showLog(log);
      continue;
    }
    if (typeof status.log === 'string' && status.log) {
      log = status.log;
      ports.showLog(log);
    }
    if (status.running) {
      settled = 0;
      continue;
    }
    settled += 1;
    if (settled >= 2) return outcomeOf(status, operationId);
  }
}
