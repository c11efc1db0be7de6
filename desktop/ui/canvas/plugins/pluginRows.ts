// What each tab of the plug-in dialog lists.
import type { NodeTypeDefinition } from '../documents/nodeTypes';
import type { PluginRecord } from './pluginRecords';
import { isNewer, type RegistryEntry } from './registry';

export type PluginTab = 'official' | 'local' | 'third';

export const TAB_LABELS: Record<PluginTab, string> = { official: '官方插件', local: '本地插件', third: '第三方插件' };

/** The tabs shown: the local one only when local plug-ins exist. */
export const visibleTabs = (list: readonly PluginRecord[]): PluginTab[] =>
  list.some((record) => record.local) ? ['official', 'local', 'third'] : ['official', 'third'];

export const localRecords = (list: readonly PluginRecord[]): PluginRecord[] => list.filter((record) => record.local);
export const thirdPartyRecords = (list: readonly PluginRecord[]): PluginRecord[] => list.filter((record) => !record.local && !record.official);

export interface OfficialRow {
  entry: RegistryEntry;
  installed?: PluginRecord;
  newer: boolean;
}

/** Registry entries beside what is installed of them. */
export const officialRows = (entries: readonly RegistryEntry[], list: readonly PluginRecord[]): OfficialRow[] =>
  entries.map((entry) => {
    const installed = list.find((record) => record.id === entry.id);
    return { entry, installed, newer: !!installed && isNewer(entry.version, installed.version) };
  });

/** "扩展节点": types a plug-in registered that ask to be offered for creation. */
export const pluginMenuTypes = (types: readonly NodeTypeDefinition[], sourceOf: (type: string) => string | undefined): NodeTypeDefinition[] =>
  types.filter((definition) => definition.inCreateMenus && sourceOf(definition.type) !== 'builtin');
