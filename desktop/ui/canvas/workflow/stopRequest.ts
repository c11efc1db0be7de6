// "停止" of a device run, from the editor's header or the run board.
import { api } from '../../shell/api';
import { DEFAULT_FALLBACK_TEXT, failureText } from '../../shell/errors';
import { notices } from '../../shell/state';

/** Asks the device to stop the run after its current step; says so only when the device took the request. */
export async function requestStop(runId: string): Promise<void> {
  try {
    await api.stopWorkflowRun(runId);
  } catch (error) {
    // the run goes on: a second press tries again
    notices.error(failureText(error, DEFAULT_FALLBACK_TEXT));
    return;
  }
  notices.info('已通知设备停止(当前步骤完成后生效)');
}
