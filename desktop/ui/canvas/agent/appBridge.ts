// The area's identity on the device: its app token and the bridge calls made with it.
import { api, appTokenCache } from '../../shell/api';
import type { TurnDeps } from './agentTurn';

export const APP_ID = 'infinite-canvas';

const tokens = appTokenCache((appId) => api.mintAppToken(appId));

export const appToken = async (): Promise<string> => (await tokens.get(APP_ID)).token;

export const clearAppTokenCache = (): void => tokens.clear();

export async function hostAppBridge(method: string, path: string, body?: unknown): Promise<unknown> {
  return api.appBridgeCall(method, path, body, await appToken());
}

export interface PlatformAgent {
  id: string;
  name: string;
  role?: string;
}

/** The device's agents that may drive the canvas: the master agent is never offered. */
export function drivingAgents(answer: unknown): PlatformAgent[] {
  if (!Array.isArray(answer)) return [];
  return answer.flatMap((item) => {
    const agent = item as { id?: unknown; name?: unknown; role?: unknown } | null;
    if (!agent || (typeof agent.id !== 'string' && typeof agent.id !== 'number') || agent.role === 'master') return [];
    return [{ id: String(agent.id), name: typeof agent.name === 'string' && agent.name ? agent.name : String(agent.id), role: typeof agent.role === 'string' ? agent.role : undefined }];
  });
}

export const listPlatformAgents = async (): Promise<PlatformAgent[]> => drivingAgents(await hostAppBridge('GET', '/api/app-bridge/agents'));

/** The device side of an agent turn: data lines of the agent stream join with nothing between them. */
export const deviceTurnDeps: TurnDeps = {
  token: appToken,
  stream: (path, body, token, onEvent, signal) => api.appBridgeStream(path, body, token, onEvent, signal, { join: '' }),
  post: (path, body) => hostAppBridge('POST', path, body),
};
