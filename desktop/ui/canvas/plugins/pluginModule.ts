// What a plug-in module must export, checked wherever its text is evaluated.

export interface PluginNodeDefinition {
  type: string;
  [field: string]: unknown;
}

export interface PluginObject {
  id: string;
  nodes: PluginNodeDefinition[];
  name?: string;
  version?: string;
  description?: string;
  css?: string;
  setup?: (runtime: unknown) => unknown;
}

export const NOT_AN_OBJECT = '插件未导出有效对象';
export const MISSING_ID_OR_NODES = '插件缺少 id 或 nodes';

/** The default export, else the export named `plugin`; a function is called with the runtime. */
export function pluginFromModule(namespace: Record<string, unknown>, runtime: unknown): PluginObject {
  let exported = namespace.default ?? namespace.plugin;
  if (typeof exported === 'function') exported = (exported as (runtime: unknown) => unknown)(runtime);
  if (!exported || typeof exported !== 'object' || Array.isArray(exported)) throw new Error(NOT_AN_OBJECT);
  const plugin = exported as Partial<PluginObject>;
  if (!plugin.id || typeof plugin.id !== 'string' || !Array.isArray(plugin.nodes) || plugin.nodes.length === 0) throw new Error(MISSING_ID_OR_NODES);
  return plugin as PluginObject;
}
