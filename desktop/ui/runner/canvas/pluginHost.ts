import type { BundleParts } from '../bundle';
import { pluginRuntime } from './pluginRuntime';

/** The plug-in runtime the frame publishes. */
export const PLUGIN_HOST_PARTS: BundleParts = { pluginRuntime };

/**
 * The plug-in host frame's bundle: imports one approved plug-in text from a blob: address made
 * inside the frame, runs its `setup`, and reports what the app may know of it as plain data.
 * It then answers the editor's per-node needs (resource, aspect lock, interaction, tool-bar
 * items) as data, runs tool-bar clicks and double-clicks, and on `stop` runs the plug-in's
 * clean-up. Nothing else of the plug-in leaves the frame. Self-contained (its source text is
 * what crosses into the frame): no imports, no outer names. The app sends `{type:'load', code}`
 * once, then `node` (its own), `neighbour` (joined to its own), `connections` (those touching
 * its own), `forget`, `toolbar`, `doubleClick` and `stop`. It gets `PLUGIN_HOST_PARTS` as `parts`.
 */
export function startPluginHost(port: MessagePort, parts: BundleParts): void {
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  type Any = any;
  const page = window as Any;
  const text = (value: unknown) => (typeof value === 'string' ? value : undefined);
  const isObject = (value: unknown): value is Record<string, Any> => !!value && typeof value === 'object' && !Array.isArray(value);
  // plain data only: a value that does not survive JSON (functions, elements, cycles) is left out
  const plain = (value: unknown) => {
    try {
      return value === undefined ? undefined : JSON.parse(JSON.stringify(value));
    } catch {
      return undefined;
    }
  };
  const describe = (error: unknown) => String((error as Error | null)?.message ?? error);

  let plugin: Any = null;
  let cleanups: Array<() => void> = [];
  // the plug-in's own nodes and the nodes joined to them, by id, and the connections between
  const nodes = new Map<string, Any>();
  let connections: Any[] = [];
  let counter = 0;
  let theme = 'light';

  const post = (method: string, args: unknown[], nodeId?: string) => {
    counter += 1;
    port.postMessage({ type: 'call', id: `h${counter}`, method, args: plain(args) ?? [], ...(nodeId ? { nodeId } : {}) });
  };
  const { runtime, deliver, on, emit, injectCSS } = parts.pluginRuntime(page, (event: string, payload: unknown) => post('emit', [event, payload]));

  const definitionOf = (type: unknown) => (Array.isArray(plugin?.nodes) ? plugin.nodes.find((node: Any) => node?.type === type) : undefined);
  const manifestOf = (exported: Record<string, Any>) => ({
    id: exported.id,
    name: text(exported.name),
    version: text(exported.version),
    description: text(exported.description),
    nodes: Array.isArray(exported.nodes)
      ? exported.nodes.map((node: Any) => ({
          type: node?.type,
          title: text(node?.title),
          icon: text(node?.icon),
          description: text(node?.description),
          defaultSize: plain(node?.defaultSize),
          defaultMetadata: plain(node?.defaultMetadata),
          minimapColor: text(node?.minimapColor),
          showInCreateMenu: node?.showInCreateMenu !== false,
          hasSourceHandle: node?.hasSourceHandle !== false,
          transparentBackground: node?.transparentBackground === true,
          interactionToggle: node?.interactionToggle === true,
          hidePanel: node?.hidePanel === true,
          autoOpenPanel: node?.autoOpenPanel === true,
          useBuiltinPanel: plain(node?.useBuiltinPanel),
          has: {
            Content: typeof node?.Content === 'function',
            Panel: typeof node?.Panel === 'function',
            toolbar: typeof node?.toolbar === 'function',
            onDoubleClick: typeof node?.onDoubleClick === 'function',
            resource: typeof node?.resource === 'function',
            keepAspectRatio: typeof node?.keepAspectRatio === 'function',
            forceInteractive: typeof node?.forceInteractive === 'function',
          },
        }))
      : exported.nodes,
  });

  // the context a node's tool-bar and double-click handlers get: readers from what the app sent,
  // writers change that copy at once and ask the app to change the node for real
  const contextOf = (nodeId: string): Any => {
    const current = () => nodes.get(nodeId);
    const patch = (change: Any) => {
      const node = current();
      if (node) nodes.set(nodeId, { ...node, ...change, metadata: { ...node.metadata, ...(change?.metadata ?? {}) } });
    };
    const all = () => [...nodes.values()];
    const ends = (side: 'fromNodeId' | 'toNodeId', other: 'fromNodeId' | 'toNodeId') =>
      connections.filter((c) => c[side] === nodeId).map((c) => nodes.get(c[other])).filter(Boolean);
    return {
      node: current(),
      theme,
      scale: 1,
      isSelected: false,
      updateMetadata: (change: Any) => {
        patch({ metadata: change });
        post('updateMetadata', [change], nodeId);
      },
      updateNode: (change: Any) => {
        patch(change);
        post('updateNode', [change], nodeId);
      },
      getNode: (id: string) => nodes.get(id) ?? null,
      getNodes: all,
      getConnections: () => [...connections],
      getUpstream: () => ends('toNodeId', 'fromNodeId'),
      getDownstream: () => ends('fromNodeId', 'toNodeId'),
      applyOps: (ops: unknown) => post('applyOps', [ops], nodeId),
      emit,
      on,
      openPanel: () => post('openPanel', [], nodeId),
      closePanel: () => post('closePanel', [], nodeId),
    };
  };

  const safely = (read: () => unknown) => {
    try {
      return read();
    } catch (error) {
      console.error('[plugin]', error);
      return undefined;
    }
  };
  const toolbarOf = (definition: Any, nodeId: string) => {
    const items = typeof definition?.toolbar === 'function' ? safely(() => definition.toolbar(contextOf(nodeId))) : undefined;
    return Array.isArray(items) ? items.filter((item) => isObject(item) && typeof item.id === 'string') : [];
  };

  const derive = (nodeId: string) => {
    const node = nodes.get(nodeId);
    const definition = definitionOf(node?.type);
    if (!node || !definition) return;
    const ask = (field: string) => (typeof definition[field] === 'function' ? safely(() => definition[field](node)) : undefined);
    port.postMessage({
      type: 'derived',
      id: nodeId,
      resource: plain(ask('resource')),
      keepAspectRatio: ask('keepAspectRatio') === true,
      forceInteractive: ask('forceInteractive') === true,
      toolbar: toolbarOf(definition, nodeId).map((item: Any) => ({
        id: item.id,
        title: text(item.title),
        label: text(item.label),
        icon: text(item.icon),
        active: item.active === true,
      })),
    });
  };

  async function load(code: string) {
    const address = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
    try {
      const namespace = await import(/* @vite-ignore */ address);
      let exported = namespace.default ?? namespace.plugin;
      if (typeof exported === 'function') exported = exported(runtime);
      if (!isObject(exported)) return port.postMessage({ type: 'loaded', manifest: null });
      plugin = exported;
      if (typeof exported.css === 'string' && typeof exported.id === 'string') cleanups.push(injectCSS(exported.css, exported.id));
      if (typeof exported.setup === 'function') {
        const cleanup = await exported.setup(runtime);
        if (typeof cleanup === 'function') cleanups.push(cleanup);
      }
      port.postMessage({ type: 'loaded', manifest: manifestOf(exported) });
    } catch (error) {
      port.postMessage({ type: 'error', message: describe(error) });
    } finally {
      URL.revokeObjectURL(address);
    }
  }

  // a clean-up may be asynchronous: the app removes the frame only once all have settled
  const stop = async () => {
    const running = cleanups.reverse().map((cleanup) => safely(cleanup));
    cleanups = [];
    plugin = null;
    await Promise.allSettled(running);
    port.postMessage({ type: 'stopped' });
  };

  port.onmessage = (event: MessageEvent) => {
    const data = event.data as Any;
    if (!isObject(data) || typeof data.type !== 'string') return;
    if (data.type === 'load' && typeof data.code === 'string' && !plugin) {
      void load(data.code);
    } else if (data.type === 'node' && isObject(data.node) && typeof data.node.id === 'string') {
      if (typeof data.theme === 'string') theme = data.theme;
      nodes.set(data.node.id, data.node);
      derive(data.node.id);
    } else if (data.type === 'neighbour' && isObject(data.node) && typeof data.node.id === 'string') {
      const id = data.node.id;
      nodes.set(id, data.node);
      // tool-bar items may read what their node is joined to
      for (const c of connections) if (c.fromNodeId === id || c.toNodeId === id) derive(c.fromNodeId === id ? c.toNodeId : c.fromNodeId);
    } else if (data.type === 'connections' && Array.isArray(data.connections)) {
      connections = data.connections.filter(isObject);
      for (const id of nodes.keys()) derive(id);
    } else if (data.type === 'forget' && typeof data.id === 'string') {
      nodes.delete(data.id);
    } else if (data.type === 'toolbar' && typeof data.nodeId === 'string' && typeof data.itemId === 'string') {
      const node = nodes.get(data.nodeId);
      const item = toolbarOf(definitionOf(node?.type), data.nodeId).find((entry: Any) => entry.id === data.itemId);
      if (typeof item?.onClick === 'function') safely(() => item.onClick());
      derive(data.nodeId);
    } else if (data.type === 'doubleClick' && typeof data.id === 'string' && typeof data.nodeId === 'string') {
      const definition = definitionOf(nodes.get(data.nodeId)?.type);
      const handled = typeof definition?.onDoubleClick === 'function' && safely(() => definition.onDoubleClick(contextOf(data.nodeId))) === true;
      port.postMessage({ type: 'result', id: data.id, value: handled });
    } else if (data.type === 'event' && typeof data.name === 'string') {
      deliver(data.name, data.payload);
    } else if (data.type === 'stop') {
      void stop();
    }
  };
}
