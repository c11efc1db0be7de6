import { rewriteRemoteBrowserUrl } from '../../../shell/api';
import { errorShape } from '../../errorShape';
import { accountMethods } from './accounts';
import { agentMethods } from './agent';
import { callMethods } from './calls';
import { channelMethods } from './channel';
import { outsideMethods } from './outside';
import { skillMethods } from './skills';
import { storeMethods } from './store';
import type { BridgeDeps, BridgeMethod, CallContext, Params } from './types';

const METHODS: Record<string, BridgeMethod> = {
  ...accountMethods,
  ...callMethods,
  ...agentMethods,
  ...storeMethods,
  ...skillMethods,
  ...outsideMethods,
  ...channelMethods,
};

export const BRIDGE_METHODS = Object.keys(METHODS);

/** A deep copy in which every non-empty `novncUrl` points at the device's remote-browser path, without the hub token. */
export function rewriteNovncFields(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(rewriteNovncFields);
  if (value === null || typeof value !== 'object') return value;
  const out: Record<string, unknown> = {};
  for (const [key, member] of Object.entries(value)) {
    out[key] =
      key === 'novncUrl' && typeof member === 'string' && member !== ''
        ? rewriteRemoteBrowserUrl(member, false)
        : rewriteNovncFields(member);
  }
  return out;
}

export interface BridgeReply {
  __bridge: true;
  id: string | number;
  ok: boolean;
  result?: unknown;
  error?: ReturnType<typeof errorShape>;
  status?: number;
}

/** Runs one bridge request; never throws, every failure becomes an `ok: false` reply. */
export async function dispatchBridge(
  method: string,
  params: unknown,
  context: CallContext,
  deps: BridgeDeps,
): Promise<BridgeReply> {
  const id = context.requestId;
  try {
    const run = Object.hasOwn(METHODS, method) ? METHODS[method] : null;
    if (!run) throw new Error(`未知桥方法: ${method}`);
    const input = typeof params === 'object' && params !== null && !Array.isArray(params) ? (params as Params) : {};
    const result = await run(input, context, deps);
    return { __bridge: true, id, ok: true, result: rewriteNovncFields(result) };
  } catch (failure) {
    const error = errorShape(failure);
    return { __bridge: true, id, ok: false, error, status: error.status };
  }
}
