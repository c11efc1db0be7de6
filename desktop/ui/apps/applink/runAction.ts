import { invalidRequest } from './AppLinkError';
import type { AppLinkManager } from './AppLinkManager';

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** A member from the action's parameters, else from their `request` object. */
function member(params: Record<string, unknown>, request: Record<string, unknown>, key: string): unknown {
  return params[key] !== undefined ? params[key] : request[key];
}

/** One link action, as both the frame bridge and the window road carry it. */
export function runAppLinkAction(
  manager: AppLinkManager,
  appId: string,
  action: unknown,
  rawParams: unknown,
): Promise<unknown> {
  const params = isObject(rawParams) ? rawParams : {};
  const request = isObject(params.request) ? params.request : {};
  const linkId = member(params, request, 'link_id');
  const id = typeof linkId === 'string' ? linkId : linkId === undefined || linkId === null ? '' : String(linkId);
  switch (action) {
    case 'list':
      return manager.list(appId);
    case 'create':
      return manager.create(appId, params.request);
    case 'ensure':
      return manager.ensure(appId, params.request);
    case 'update':
      return manager.update(appId, id, member(params, request, 'status'));
    case 'revoke':
      return manager.revoke(appId, id);
    default:
      return Promise.reject(invalidRequest('未知链路操作'));
  }
}
