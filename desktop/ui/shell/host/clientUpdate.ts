import { hostErrorText, invokeHost, isDesktop } from './hostCommand';
import { updateIdentity } from './updateIdentity';

const ONLY_IN_DESKTOP = '仅桌面端可用';

export type UpdateCheck = { available: true; version: string } | { available: false; version?: undefined; error?: string };
export type UpdateInstall = { ok: true; updated: unknown } | { ok: false; updated: false; error: string };

export async function checkClientUpdate(): Promise<UpdateCheck> {
  if (!isDesktop()) return { available: false, error: ONLY_IN_DESKTOP };
  try {
    const version = await invokeHost<string | null>('check_update', { ...updateIdentity() });
    return version ? { available: true, version } : { available: false };
  } catch (error) {
    return { available: false, error: hostErrorText(error) };
  }
}

/** Downloads and starts the update; a successful install ends the application and never answers. */
export async function installClientUpdate(): Promise<UpdateInstall> {
  if (!isDesktop()) return { ok: false, updated: false, error: ONLY_IN_DESKTOP };
  try {
    return { ok: true, updated: await invokeHost('install_update', { ...updateIdentity() }) };
  } catch (error) {
    return { ok: false, updated: false, error: hostErrorText(error) };
  }
}
