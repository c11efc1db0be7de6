import { api } from '../../../shell/api';
import { AppCallError, BRIDGE_PATH_TEXT, PROXY_PATH_TEXT } from '../../../shell/api/appCalls';
import { appUrl } from '../../../shell/api/appPath';
import { path as encodedPath } from '../../../shell/device/path';
import { connection } from '../../../shell/session';
import { runAppLinkAction } from '../../applink/runAction';
import { appToken, requireAppId, text } from './common';
import type { BridgeMethod } from './types';

export const DIRECT_ONLY_TEXT = '该应用未声明前端直连，不能获取应用令牌';

// Paths are checked before the token is minted, so a refused path costs no device request.
function bridgePath(value: unknown): string {
  const path = String(value ?? '');
  if (!appUrl(connection.getBase(), '', path)) throw new AppCallError(BRIDGE_PATH_TEXT);
  return path;
}

function proxyPath(appId: string, value: unknown): string {
  const path = String(value ?? '');
  const prefix = encodedPath`/app/${appId}`;
  if (!path.startsWith('/api/') || !appUrl(connection.getBase(), prefix, path, `${prefix}/api/`)) {
    throw new AppCallError(PROXY_PATH_TEXT);
  }
  return path;
}

const headersOf = (value: unknown): Record<string, unknown> =>
  typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};

export const callMethods: Record<string, BridgeMethod> = {
  appBridge: async (params, context, deps) => {
    const path = bridgePath(params.path);
    const { token } = await appToken(context, deps);
    return api.appBridgeCall(text(params.httpMethod) ?? 'GET', path, params.body, token);
  },
  appProxy: async (params, context, deps) => {
    const appId = requireAppId(context);
    const path = proxyPath(appId, params.path);
    const { token } = await appToken(context, deps);
    return api.appProxyCall(appId, text(params.httpMethod) ?? 'GET', path, params.body, token, headersOf(params.headers));
  },
  getAppToken: async (_params, context, deps) => {
    if (!context.directOrigin || context.eventOrigin !== context.directOrigin) throw new Error(DIRECT_ONLY_TEXT);
    const { token, exp } = await appToken(context, deps);
    return { token, expiresAt: exp };
  },
  appLink: async (params, context, deps) => runAppLinkAction(deps.links, requireAppId(context), params.action, params),
};
