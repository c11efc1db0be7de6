// The installed plug-in list, kept in the device's app state with local storage as fall-back.
import { deviceBackend } from '../storage/backend';
import { createKvStore } from '../storage/kvStore';
import { browserFallback } from '../storage/localFallback';
import { DEFAULT_STORE } from '../storage/storeNames';
import { PLUGIN_STORE_KEY, readRecords, type PluginRecord } from './pluginRecords';

const appState = createKvStore(deviceBackend, DEFAULT_STORE, browserFallback);

export const readPluginList = async (): Promise<PluginRecord[]> => readRecords(await appState.get(PLUGIN_STORE_KEY));

export const writePluginList = async (list: readonly PluginRecord[]): Promise<void> => {
  await appState.set(PLUGIN_STORE_KEY, list);
};
