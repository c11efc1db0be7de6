// What a plug-in module must export, checked app-side on the plain manifest its host frame reports.

export interface PluginNodeDefinition {
  type: string;
  title?: string;
  icon?: string;
  description?: string;
  defaultSize?: unknown;
  defaultMetadata?: unknown;
  minimapColor?: string;
  showInCreateMenu?: boolean;
  hasSourceHandle?: boolean;
  transparentBackground?: boolean;
  interactionToggle?: boolean;
  hidePanel?: boolean;
  autoOpenPanel?: boolean;
  useBuiltinPanel?: unknown;
  /** Which parts the plug-in has: drawn in frames of their own, or asked in its host frame. */
  has?: { Content?: boolean; Panel?: boolean; toolbar?: boolean; onDoubleClick?: boolean; resource?: boolean; keepAspectRatio?: boolean; forceInteractive?: boolean };
}

export interface PluginManifest {
  id: string;
  name?: string;
  version?: string;
  description?: string;
  nodes: PluginNodeDefinition[];
}

export const NOT_AN_OBJECT = '插件未导出有效对象';
export const MISSING_ID_OR_NODES = '插件缺少 id 或 nodes';

const isObject = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value);

/** The manifest when the export was an object with an id and at least one typed node. */
export function checkManifest(manifest: unknown): PluginManifest {
  if (!isObject(manifest)) throw new Error(NOT_AN_OBJECT);
  const { id, nodes } = manifest;
  if (!id || typeof id !== 'string' || !Array.isArray(nodes) || nodes.length === 0) throw new Error(MISSING_ID_OR_NODES);
  if (!nodes.every((node) => isObject(node) && typeof node.type === 'string' && node.type !== '')) throw new Error(MISSING_ID_OR_NODES);
  return manifest as unknown as PluginManifest;
}
