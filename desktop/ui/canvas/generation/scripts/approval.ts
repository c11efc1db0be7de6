import { readStored, writeStored } from '../../../shell/session/storage';
import { dialogs } from '../../../shell/state';
import { sha256HexOfText } from '../../../shared/sha256';
import { accountKey } from '../../ai/persistStorage';
import { currentCanvasUser } from '../../documents/canvasStore';

export const APPROVED_SCRIPTS_KEY = 'infinite-canvas:approved_scripts';
export const SCRIPT_NOT_APPROVED_TEXT = '模型调用脚本未获批准';

export interface ScriptApprovalRequest {
  model: string;
  channelName: string;
  baseUrl: string;
  script: string;
}

export type AskApproval = (request: ScriptApprovalRequest & { digest: string }) => Promise<boolean>;

// Kept beside the configuration record, per device user, so the record and its file keep their shape.
const approvalsKey = () => accountKey(APPROVED_SCRIPTS_KEY, currentCanvasUser());

function readApprovals(): Set<string> {
  try {
    const list: unknown = JSON.parse(readStored(approvalsKey()) ?? '[]');
    return new Set(Array.isArray(list) ? list.filter((item): item is string => typeof item === 'string') : []);
  } catch {
    return new Set();
  }
}

const writeApprovals = (digests: Set<string>) => writeStored(approvalsKey(), JSON.stringify([...digests]));

export const scriptDigest = (script: string): string => sha256HexOfText(script);

function baseHost(baseUrl: string): string {
  try {
    return new URL(baseUrl).host || baseUrl;
  } catch {
    return baseUrl;
  }
}

export const askWithDialog: AskApproval = ({ model, channelName, baseUrl, script, digest }) =>
  dialogs.confirm('运行模型调用脚本？', {
    message: `模型：${model}\n渠道：${channelName}\n地址：${baseHost(baseUrl)}\nSHA-256：${digest}\n\n${script}`,
    confirmLabel: '允许运行',
  });

// One question per script at a time: concurrent first calls share the answer.
const pending = new Map<string, Promise<boolean>>();

/** Asks once per script text (by digest); a changed script asks again; declining fails the call. */
export async function ensureScriptApproved(request: ScriptApprovalRequest, ask: AskApproval = askWithDialog): Promise<void> {
  const digest = scriptDigest(request.script);
  if (readApprovals().has(digest)) return;
  let answer = pending.get(digest);
  if (!answer) {
    answer = ask({ ...request, digest }).finally(() => pending.delete(digest));
    pending.set(digest, answer);
  }
  if (!(await answer)) throw new Error(SCRIPT_NOT_APPROVED_TEXT);
  const approvals = readApprovals();
  approvals.add(digest);
  writeApprovals(approvals);
}

/** Scripts that arrived in a configuration file are unapproved until the user confirms them. */
export function forgetScriptApprovals(scripts: string[]): void {
  if (!scripts.length) return;
  const approvals = readApprovals();
  for (const script of scripts) approvals.delete(scriptDigest(script));
  writeApprovals(approvals);
}
