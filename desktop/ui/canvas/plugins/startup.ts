// Stored plug-ins start once per page, when a canvas first opens: every enabled plug-in whose
// stored text is exactly what the user approved gets its own host frame on the canvas runner, and
// its node types are registered under its id. A failure is logged and the others go on. Another
// account has another list: on a switch everything running stops and that account's list starts.
import { onAccountSwitch } from '../../shell/session/accountSwitch';
import { nodeTypeSource, registerNodeType, unregisterNodeType } from '../documents/nodeTypes';
import { ActivePlugins, type ActivationDeps } from './activation';
import { setPluginBodies } from './bodySources';
import { startPluginHostFrame } from './hostFrame';
import { startupRecords, type PluginRecord } from './pluginRecords';
import { fetchPluginText } from './install';
import { discoverLocalPlugins, LOCAL_INDEX, type Discovery } from './localIndex';
import { readPluginList, writePluginList } from './pluginStore';

const deviceDeps: ActivationDeps = {
  start: (text) => startPluginHostFrame(text.source, text.approvedDigest),
  setBodies: setPluginBodies,
  register: registerNodeType,
  unregister: unregisterNodeType,
  ownerOf: nodeTypeSource,
  log: (message, error) => console.warn(message, error),
};

/** The page's running plug-ins. */
export const activePlugins = new ActivePlugins(deviceDeps);

export interface ListAccess {
  read(): Promise<PluginRecord[]>;
  write(list: readonly PluginRecord[]): Promise<void>;
  discover(list: PluginRecord[]): Promise<Discovery>;
}

/** Starts every approved, enabled plug-in of the list; answers the ids that started. */
export async function startPlugins(plugins: ActivePlugins, access: ListAccess, log: ActivationDeps['log']): Promise<string[]> {
  let discovery: Discovery;
  try {
    const stored = await access.read();
    discovery = await access.discover(stored);
    if (discovery.list !== stored) await access.write(discovery.list);
  } catch (error) {
    log('plug-in list unreadable', error);
    return [];
  }
  const started = await Promise.all(
    startupRecords(discovery.list, discovery.fresh).map(async (record) => {
      try {
        await plugins.activate(record, record.id);
        return [record.id];
      } catch (error) {
        log(`[plugin] 加载失败: ${record.id}`, error);
        return [];
      }
    }),
  );
  return started.flat();
}

let once: Promise<string[]> | null = null;
const pageAccess: ListAccess = {
  read: readPluginList,
  write: writePluginList,
  discover: (list) =>
    discoverLocalPlugins(list, {
      readIndex: async () => {
        const response = await fetch(LOCAL_INDEX);
        return response.ok ? response.json() : null;
      },
      fetchText: (url) => fetchPluginText(url),
      pageUrl: window.location.href,
      now: Date.now,
      log: deviceDeps.log,
    }),
};
const startAll = () => startPlugins(activePlugins, pageAccess, deviceDeps.log);

/** The page's one start-up. */
export const startPluginsOnce = (): Promise<string[]> => (once ??= startAll());

onAccountSwitch(() => {
  if (!once) return;
  activePlugins.stopAll();
  once = startAll();
});
