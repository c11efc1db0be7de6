import type { AppToken } from '../../../shell/api';
import type { CallContext, BridgeDeps } from './types';

export const NO_APP_TEXT = '无当前应用';

export function requireAppId(context: CallContext): string {
  if (!context.appId) throw new Error(NO_APP_TEXT);
  return context.appId;
}

export function appToken(context: CallContext, deps: BridgeDeps): Promise<AppToken> {
  return deps.tokens.get(requireAppId(context));
}

export const text = (value: unknown): string | undefined => (typeof value === 'string' && value !== '' ? value : undefined);

export const appPlatform = (context: CallContext): string | undefined =>
  text(context.app?.platform) ?? text(context.app?.manifest?.platform);
