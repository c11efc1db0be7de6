import { readStored, writeOrRemove } from './storage';

export const DEVICE_TOKEN_KEY = 'agent.token';
export const HUB_TOKEN_KEY = 'mc.token';
export const HOME_TOKEN_KEY = 'home.token';

export const getDeviceToken = (): string => readStored(DEVICE_TOKEN_KEY) ?? '';
export const setDeviceToken = (token: string | null | undefined): void => writeOrRemove(DEVICE_TOKEN_KEY, token);
export const getHubToken = (): string => readStored(HUB_TOKEN_KEY) ?? '';
export const setHubToken = (token: string | null | undefined): void => writeOrRemove(HUB_TOKEN_KEY, token);
export const getHomeToken = (): string => readStored(HOME_TOKEN_KEY) ?? '';
export const setHomeToken = (token: string | null | undefined): void => writeOrRemove(HOME_TOKEN_KEY, token);

/** A Home token is also accepted by the hub, so sign-in and refresh store it as both. */
export function setCloudToken(token: string): void {
  setHubToken(token);
  setHomeToken(token);
}
