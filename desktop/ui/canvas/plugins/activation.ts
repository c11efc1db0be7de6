// Which plug-ins run in this page: each active plug-in has one host frame and its node types
// registered under its id. A new text replaces the running one only once it has loaded, so a
// failed update leaves the old version working.
import type { NodeTypeDefinition } from '../documents/nodeTypes';
import type { PluginHost } from './hostFrame';
import type { PluginNodeDefinition } from './pluginModule';
import type { PluginRecord } from './pluginRecords';

const PLUGIN_NODE_SIZE = { width: 340, height: 240 };

const isObject = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value);
const side = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : fallback);

/** Which dialog a type opens: none when hidden, else the built-in prompt panel or its own `Panel`. */
function panelOf(node: PluginNodeDefinition): NodeTypeDefinition['panel'] {
  if (node.hidePanel) return undefined;
  if (isObject(node.useBuiltinPanel)) return 'builtin';
  return node.has?.Panel ? 'plugin' : undefined;
}

const PANEL_MODES = new Set(['image', 'video', 'audio', 'text']);

/** The built-in prompt panel a type asked for: its mode (image unless a known one), write-back and prefix. */
function builtinPanelOf(value: unknown): NodeTypeDefinition['builtinPanel'] {
  if (!isObject(value)) return undefined;
  return {
    mode: typeof value.mode === 'string' && PANEL_MODES.has(value.mode) ? value.mode : 'image',
    writeBackToSelf: value.writeBackToSelf === true,
    promptPrefix: typeof value.promptPrefix === 'string' ? value.promptPrefix : '',
  };
}

/** The editor's definition of a plug-in's node type. */
export const pluginNodeType = (node: PluginNodeDefinition): NodeTypeDefinition => {
  const size = isObject(node.defaultSize) ? node.defaultSize : {};
  return {
    type: node.type,
    title: node.title || node.type,
    width: side(size.width, PLUGIN_NODE_SIZE.width),
    height: side(size.height, PLUGIN_NODE_SIZE.height),
    metadata: { status: 'idle', ...(isObject(node.defaultMetadata) ? node.defaultMetadata : {}) },
    minimapColor: typeof node.minimapColor === 'string' && node.minimapColor ? node.minimapColor : null,
    inCreateMenus: node.showInCreateMenu !== false,
    hidePanel: node.hidePanel === true,
    hasSourceHandle: node.hasSourceHandle !== false,
    transparentBackground: node.transparentBackground === true,
    interactionToggle: node.interactionToggle === true,
    panel: panelOf(node),
    autoOpenPanel: node.autoOpenPanel === true,
    builtinPanel: node.hidePanel ? undefined : builtinPanelOf(node.useBuiltinPanel),
  };
};

/** A module text and the digest the user approved for it. */
export type PluginText = Pick<PluginRecord, 'source' | 'approvedDigest'>;

export interface ActivationDeps {
  start(text: PluginText): Promise<PluginHost>;
  /** Tells the editor which of the plug-in's types draw their body from its text (none when it stops). */
  setBodies(pluginId: string, types: readonly string[], source: string): void;
  register(definition: NodeTypeDefinition, source: string): void;
  unregister(type: string): void;
  /** Who registered a type already: a plug-in never takes over a built-in or another plug-in's type. */
  ownerOf(type: string): string | undefined;
  log(message: string, error: unknown): void;
}

export class StoppedError extends Error {
  constructor() {
    super('plug-ins were stopped while this one started');
    this.name = 'StoppedError';
  }
}

export class ActivePlugins {
  private readonly hosts = new Map<string, PluginHost>();
  // bumped by stopAll: a start still under way when the account changed must not come alive
  private epoch = 0;

  constructor(private readonly deps: ActivationDeps) {}

  isActive = (id: string): boolean => this.hosts.has(id);

  /**
   * Starts a text and puts it in place of a running version with the same id. A stored record's
   * text must still declare that record's id.
   */
  async activate(text: PluginText, expectedId?: string): Promise<PluginHost> {
    const epoch = this.epoch;
    const host = await this.deps.start(text);
    const { id } = host.manifest;
    if (epoch !== this.epoch || (expectedId !== undefined && id !== expectedId)) {
      host.session.dispose();
      throw epoch !== this.epoch ? new StoppedError() : new Error(`plug-in text declares id ${id}, not ${expectedId}`);
    }
    this.deactivate(id);
    const owned = host.manifest.nodes.filter((node) => {
      const owner = this.deps.ownerOf(node.type);
      if (owner === undefined || owner === id) return true;
      this.deps.log(`plug-in ${id} left out node type ${node.type}, already taken`, owner);
      return false;
    });
    for (const node of owned) this.deps.register(pluginNodeType(node), id);
    this.deps.setBodies(id, owned.filter((node) => node.has?.Content).map((node) => node.type), text.source);
    this.hosts.set(id, host);
    return host;
  }

  /** Ends the plug-in's frame; its node types go, nodes on canvases keep their data. */
  deactivate(id: string): void {
    const host = this.hosts.get(id);
    if (!host) return;
    this.hosts.delete(id);
    host.session.dispose();
    this.deps.setBodies(id, [], '');
    for (const node of host.manifest.nodes) if (this.deps.ownerOf(node.type) === id) this.deps.unregister(node.type);
  }

  stopAll(): void {
    this.epoch += 1;
    for (const id of [...this.hosts.keys()]) this.deactivate(id);
  }
}
