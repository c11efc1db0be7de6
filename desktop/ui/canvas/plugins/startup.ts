// Stored plug-ins start once per page, when a canvas first opens: every enabled plug-in whose
// stored text is exactly what the user approved gets its own host frame on the canvas runner, and
// its node types are registered under its id. A failure is logged and the others go on.
import { nodeTypeSource, registerNodeType, type NodeTypeDefinition } from '../documents/nodeTypes';
import { deviceBackend } from '../storage/backend';
import { createKvStore } from '../storage/kvStore';
import { browserFallback } from '../storage/localFallback';
import { DEFAULT_STORE } from '../storage/storeNames';
import { startPluginHostFrame, type PluginHost } from './hostFrame';
import type { PluginNodeDefinition } from './pluginModule';
import { PLUGIN_STORE_KEY, readRecords, startupRecords, type PluginRecord } from './pluginRecords';

const PLUGIN_NODE_SIZE = { width: 340, height: 240 };

/** The editor's definition of a plug-in's node type. */
export const pluginNodeType = (node: PluginNodeDefinition): NodeTypeDefinition => ({
  type: node.type,
  title: node.title || node.type,
  ...PLUGIN_NODE_SIZE,
  metadata: { status: 'idle' },
  minimapColor: null,
  inCreateMenus: node.showInCreateMenu !== false,
});

export interface StartupDeps {
  readList(): Promise<unknown>;
  start(record: PluginRecord): Promise<PluginHost>;
  register(definition: NodeTypeDefinition, source: string): void;
  /** Who registered a type already: a plug-in never takes over a built-in or another plug-in's type. */
  ownerOf(type: string): string | undefined;
  log(message: string, error: unknown): void;
}

const appState = createKvStore(deviceBackend, DEFAULT_STORE, browserFallback);

const deviceDeps: StartupDeps = {
  readList: () => appState.get(PLUGIN_STORE_KEY),
  start: (record) => startPluginHostFrame(record.source, record.approvedDigest),
  register: registerNodeType,
  ownerOf: nodeTypeSource,
  log: (message, error) => console.warn(message, error),
};

/** Starts every approved, enabled plug-in; answers the hosts that started. */
export async function startPlugins(deps: StartupDeps = deviceDeps): Promise<PluginHost[]> {
  let list: PluginRecord[];
  try {
    list = readRecords(await deps.readList());
  } catch (error) {
    deps.log('plug-in list unreadable', error);
    return [];
  }
  const started = await Promise.all(
    startupRecords(list).map(async (record) => {
      try {
        const host = await deps.start(record);
        for (const node of host.manifest.nodes) {
          const owner = deps.ownerOf(node.type);
          if (owner === undefined || owner === record.id) deps.register(pluginNodeType(node), record.id);
          else deps.log(`plug-in ${record.id} left out node type ${node.type}, already taken`, owner);
        }
        return [host];
      } catch (error) {
        deps.log(`plug-in ${record.id} did not start`, error);
        return [];
      }
    }),
  );
  return started.flat();
}

let once: Promise<PluginHost[]> | null = null;

/** The page's one start-up. */
export const startPluginsOnce = (): Promise<PluginHost[]> => (once ??= startPlugins());
