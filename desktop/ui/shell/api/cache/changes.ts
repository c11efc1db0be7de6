import { api } from '../api';
import { recordUsage } from '../usageHook';
import { markStale, queryClient } from './queryClient';

type Operation = (...args: never[]) => Promise<unknown>;

/** Wraps an operation so that a success marks the given cache keys stale. */
function marking<F extends Operation>(operation: F, ...keys: string[]): F {
  return (async (...args: Parameters<F>) => {
    const result = await operation(...args);
    await Promise.all(keys.map((key) => markStale(key)));
    return result;
  }) as F;
}

/** Changes that keep the query cache honest: each marks the lists it touches stale. */
export const changes = {
  createSession: marking(api.createSession, 'sessions'),
  updateSession: marking(api.updateSession, 'sessions'),
  deleteSession: marking(api.deleteSession, 'sessions'),
  duplicateSession: marking(api.duplicateSession, 'sessions'),
  autoNameTopic: marking(api.autoNameTopic, 'topics'),
  deleteMemory: marking(api.deleteMemory, 'memories'),
  updateMemory: marking(api.updateMemory, 'memories'),
  createConnection: marking(api.createConnection, 'connections'),
  updateConnection: marking(api.updateConnection, 'connections'),
  deleteConnection: marking(api.deleteConnection, 'connections'),
  installMarketApp: marking(api.installMarketApp, 'installed-apps', 'server-skills'),
  uninstallApp: marking(api.uninstallApp, 'installed-apps', 'server-skills'),
  /** An install from the device's own app list. */
  installApp: marking(async (appId: string) => {
    const result = await api.installApp(appId);
    recordUsage('app.install', { app_id: appId, source: 'box' });
    return result;
  }, 'installed-apps', 'server-skills'),
};

/** Saving memory settings shows the new value at once and puts the old one back when the save fails. */
export async function saveMemorySettings(next: Record<string, unknown>): Promise<unknown> {
  const previous = queryClient.getQueryData(['memory-settings']);
  queryClient.setQueryData(['memory-settings'], next);
  try {
    return await api.putMemorySettings(next);
  } catch (error) {
    queryClient.setQueryData(['memory-settings'], previous);
    throw error;
  }
}
