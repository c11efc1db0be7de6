import { openRunner, type RunnerSession } from '../../../runner/runnerFrame';
import { startCanvasScripts, type ScriptCallInput, type ScriptRunnerMessage } from '../../../runner/canvas/scriptRuntime';
import { channelUrl } from '../channelUrl';
import { CANCELLED_TEXT, scrubSecrets } from '../errors';
import { askWithDialog, ensureScriptApproved, type AskApproval } from './approval';

export const SCRIPT_FAILED_PREFIX = '模型调用脚本执行失败：';

export interface ScriptRun {
  capability: ScriptCallInput['capability'];
  script: string;
  /** Bare model name. */
  model: string;
  channelName: string;
  baseUrl: string;
  apiKey: string;
  systemPrompt?: string;
  reasoningEffort?: string;
  prompt?: string;
  /** Data URLs only: device addresses never reach a script. */
  images?: string[];
  messages?: unknown[];
  params?: Record<string, unknown>;
}

export interface ScriptRunOptions {
  signal?: AbortSignal;
  onDelta?: (text: string) => void;
  ask?: AskApproval;
  /** Where the hidden frame goes (the page's body by default). */
  parent?: HTMLElement;
}

const cancelled = () => new DOMException(CANCELLED_TEXT, 'AbortError');
// A script may echo its key in a thrown text: the key never reaches a message or a log.
const withoutKey = (message: string, key: string) => (key ? message.split(key).join('***') : message);
const scriptFailure = (message: string, key = '') => new Error(SCRIPT_FAILED_PREFIX + scrubSecrets(withoutKey(message, key)));

function callInput(run: ScriptRun): ScriptCallInput {
  return {
    capability: run.capability,
    script: run.script,
    model: run.model,
    baseUrl: run.baseUrl,
    apiRoot: channelUrl(run.baseUrl, ''),
    apiKey: run.apiKey,
    systemPrompt: run.systemPrompt ?? '',
    reasoningEffort: run.reasoningEffort ?? '',
    prompt: run.prompt ?? '',
    images: run.images ?? [],
    messages: run.messages ?? [],
    params: run.params ?? {},
  };
}

/** Waits for the call's end on its port; a cancel posts `cancel` and ends the call at once. */
function settle(session: RunnerSession, run: ScriptRun, { signal, onDelta }: ScriptRunOptions): Promise<unknown> {
  return new Promise((resolve, reject) => {
    const onAbort = () => {
      session.port.postMessage({ type: 'cancel' });
      reject(signal?.reason instanceof DOMException && signal.reason.name === 'AbortError' ? signal.reason : cancelled());
    };
    session.port.onmessage = (event: MessageEvent<ScriptRunnerMessage>) => {
      const message = event.data;
      if (message?.type === 'delta') return onDelta?.(message.text);
      signal?.removeEventListener('abort', onAbort);
      if (message?.type === 'result') return resolve(message.value);
      if (message?.type !== 'error') return reject(scriptFailure('unknown answer'));
      const failure = withoutKey(message.message, run.apiKey);
      if (message.kind === 'abort') return reject(cancelled());
      // the poll limit has its own text; every other failure carries the script's message
      reject(message.kind === 'poll-timeout' ? new Error(failure) : scriptFailure(failure));
    };
    signal?.addEventListener('abort', onAbort, { once: true });
    session.port.postMessage({ type: 'call', call: callInput(run) });
  });
}

/**
 * Runs a user call script in the canvas runner: approved first, then a fresh sandboxed frame
 * that sees only this call's channel, key and inputs, removed when the call ends.
 */
export async function runModelScript(run: ScriptRun, options: ScriptRunOptions = {}): Promise<unknown> {
  const { signal, ask = askWithDialog, parent } = options;
  await ensureScriptApproved({ model: run.model, channelName: run.channelName, baseUrl: run.baseUrl, script: run.script }, ask);
  if (signal?.aborted) throw cancelled();
  let session: RunnerSession;
  try {
    session = await openRunner({ host: 'canvas-runner', start: startCanvasScripts, signal, parent });
  } catch (error) {
    if (signal?.aborted) throw cancelled();
    throw scriptFailure(error instanceof Error ? error.message : String(error), run.apiKey);
  }
  try {
    return await settle(session, run, options);
  } finally {
    session.dispose();
  }
}
