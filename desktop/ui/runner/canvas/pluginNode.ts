import { nodeFromDefaults } from '../../canvas/documents/nodeTypes';
import { deleteNodes } from '../../canvas/editor/state/deleteNodes';
import { applyOpsWith, withNewIds } from '../../canvas/editor/state/ops';
import type { BundleParts } from '../bundle';
import { pluginRuntime } from './pluginRuntime';

/** The editor's own functions the frame applies canvas operations with, and the plug-in runtime. */
export const PLUGIN_NODE_PARTS: BundleParts = { applyOpsWith, deleteNodes, nodeFromDefaults, withNewIds, pluginRuntime };

/**
 * The plug-in body frame's bundle: imports the plug-in's text from a blob: address made inside
 * the frame and draws one node's `Content` with the page's React, given a node context whose
 * readers answer from the pushed state and whose writers post calls to the app. Self-contained
 * (its source text is what crosses into the frame): no imports, no outer names; it gets
 * `PLUGIN_NODE_PARTS` as `parts`.
 */
export function startPluginNode(port: MessagePort, parts: BundleParts): void {
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  type Any = any;
  const page = window as Any;
  const { React, ReactDOM } = page;
  const state: Any = { node: null, theme: 'light', scale: 1, isSelected: false, snapshot: null, models: {}, defaults: {} };
  const pending = new Map<string, { resolve(value: unknown): void; reject(error: Error): void; onDelta?: (value: unknown) => void }>();
  let counter = 0;
  let draw: (() => void) | null = null;
  let mounted = false;

  // a signal or a callback cannot cross the port: an abort becomes a cancel message, and streamed
  // parts come back as delta messages
  const call = (method: string, args: unknown[], signal?: AbortSignal, onDelta?: (value: unknown) => void) =>
    new Promise((resolve, reject) => {
      if (signal?.aborted) return reject(signal.reason ?? new DOMException('Aborted', 'AbortError'));
      const id = `c${(counter += 1)}`;
      const onAbort = () => {
        port.postMessage({ type: 'cancel', id });
        pending.delete(id);
        reject(signal?.reason ?? new DOMException('Aborted', 'AbortError'));
      };
      signal?.addEventListener('abort', onAbort, { once: true });
      const settle = (done: () => void) => {
        signal?.removeEventListener('abort', onAbort);
        done();
      };
      pending.set(id, { resolve: (value) => settle(() => resolve(value)), reject: (error) => settle(() => reject(error)), onDelta });
      port.postMessage({ type: 'call', id, method, args });
    });
  const withoutSignal = (options: Any) => {
    const { signal: _signal, onDelta: _onDelta, ...rest } = options && typeof options === 'object' ? options : ({} as Any);
    return rest;
  };
  const { runtime, deliver, on, emit, injectCSS } = parts.pluginRuntime(page, (event: string, payload: unknown) => {
    void call('emit', [event, payload]).catch(() => undefined);
  });

  // writers change the local copy at once; the app's next push replaces it
  const patchNode = (patch: Any) => {
    const node = (state.node = { ...state.node, ...patch, id: state.node.id, metadata: { ...state.node.metadata, ...(patch?.metadata ?? {}) } });
    // the readers of the whole canvas see it too
    if (state.snapshot) state.snapshot = { ...state.snapshot, nodes: state.snapshot.nodes.map((other: Any) => (other.id === node.id ? node : other)) };
    draw?.();
  };
  const nodes = () => (state.snapshot?.nodes as Any[]) ?? [state.node];
  const followOwnNode = () => {
    state.node = nodes().find((node) => node.id === state.node?.id) ?? state.node;
    draw?.();
  };
  // the node types' defaults the app pushed: a node added here gets what the app gives it
  const opsKit = {
    isKnownNodeType: (type: string) => !!state.nodeTypes?.[type],
    makeNode: (type: string, id: string, position: Any, metadata: Any) =>
      parts.nodeFromDefaults(state.nodeTypes?.[type] ?? { title: '节点', width: 340, height: 240, metadata: {} }, type, id, position, metadata),
    deleteNodes: parts.deleteNodes,
  };
  const isOp = (op: Any) => !!op && typeof op === 'object' && typeof op.type === 'string';
  // operations change the copy at once and answer its new state; the app applies them for real
  // and answers its own, which replaces the copy (a refusal puts the earlier copy back)
  const applyOps = (ops: unknown) => {
    if (!Array.isArray(ops) || !ops.every(isOp)) throw new Error('ops must be an array of operations');
    const now = Date.now();
    // what an operation adds carries its id from here, so the app's node is the copy's node
    const sent = parts.withNewIds(ops, now);
    const before = state.snapshot;
    const base = before ?? { nodes: nodes(), connections: [] };
    const after = parts.applyOpsWith(
      { nodes: base.nodes, connections: base.connections, viewport: base.viewport ?? null, selectedNodeIds: base.selectedNodeIds ?? [] },
      sent,
      now,
      opsKit,
    );
    const { runs: _runs, ...applied } = after;
    state.snapshot = { ...base, ...applied, viewport: applied.viewport ?? base.viewport };
    followOwnNode();
    call('applyOps', [sent]).then(
      (value: Any) => {
        if (!value || !Array.isArray(value.nodes) || !Array.isArray(value.connections)) return;
        state.snapshot = { ...state.snapshot, ...value };
        followOwnNode();
      },
      (error: unknown) => {
        console.error('[plugin] applyOps', error);
        state.snapshot = before;
        followOwnNode();
      },
    );
    return { ...state.snapshot };
  };
  const connections = () => (state.snapshot?.connections as Any[]) ?? [];
  // the app sends the video itself or a public address. Bytes get an address of this frame and
  // their size and length are read from them (a local read always ends); an address is kept as is.
  const withVideoSize = (result: Any) =>
    new Promise((resolve) => {
      if (!(result?.url instanceof Blob)) return resolve(result);
      const video = document.createElement('video');
      const address = URL.createObjectURL(result.url);
      const done = (size: Any) => {
        video.removeAttribute('src');
        video.load();
        resolve({ ...result, url: address, ...size });
      };
      video.preload = 'metadata';
      video.muted = true;
      video.onloadedmetadata = () => done({ width: video.videoWidth, height: video.videoHeight, durationMs: Math.round(video.duration * 1000) || undefined });
      video.onerror = () => done({});
      video.src = address;
    });
  const context = () => ({
    node: state.node,
    theme: state.theme,
    scale: state.scale,
    isSelected: state.isSelected,
    updateMetadata: (patch: Any) => {
      patchNode({ metadata: patch });
      void call('updateMetadata', [patch]).catch(() => undefined);
    },
    updateNode: (patch: Any) => {
      // only what the app takes from it: the title, the size and metadata
      const size = (value: unknown) => typeof value === 'number' && Number.isFinite(value) && value > 0;
      patchNode({
        ...(typeof patch?.title === 'string' ? { title: patch.title } : {}),
        ...(size(patch?.width) ? { width: patch.width } : {}),
        ...(size(patch?.height) ? { height: patch.height } : {}),
        ...(patch?.metadata && typeof patch.metadata === 'object' && !Array.isArray(patch.metadata) ? { metadata: patch.metadata } : {}),
      });
      void call('updateNode', [patch]).catch(() => undefined);
    },
    getNode: (id: string) => nodes().find((node) => node.id === id) ?? null,
    getNodes: nodes,
    getConnections: connections,
    getUpstream: () => connections().filter((c) => c.toNodeId === state.node.id).map((c) => nodes().find((n) => n.id === c.fromNodeId)).filter(Boolean),
    getDownstream: () => connections().filter((c) => c.fromNodeId === state.node.id).map((c) => nodes().find((n) => n.id === c.toNodeId)).filter(Boolean),
    applyOps,
    emit,
    on,
    ai: {
      generateImage: (prompt: string, options: Any = {}) => call('ai.generateImage', [prompt, withoutSignal(options)], options?.signal),
      generateVideo: (prompt: string, options: Any = {}) =>
        call('ai.generateVideo', [prompt, withoutSignal(options)], options?.signal).then((result: Any) => withVideoSize(result)),
      generateText: (prompt: string, options: Any = {}) =>
        call('ai.generateText', [prompt, withoutSignal(options)], options?.signal, typeof options?.onDelta === 'function' ? options.onDelta : undefined),
      // pushed with the context, so these answer at once
      listModels: (capability: string) => (state.models?.[capability] as unknown[] | undefined) ?? [],
      defaultModel: (capability: string) => (state.defaults?.[capability] as string | undefined) ?? '',
    },
    openPanel: () => call('openPanel', []),
    closePanel: () => call('closePanel', []),
    storage: {
      get: (key: string) => call('storage.get', [key]),
      set: (key: string, value: unknown) => call('storage.set', [key, value]),
      remove: (key: string) => call('storage.remove', [key]),
    },
  });

  // the app pushes only what changed: nodes by id, the order when it moved, the connections
  const applyChanges = (changes: Any) => {
    const snapshot = state.snapshot ?? { nodes: [], connections: [] };
    let nodes = snapshot.nodes as Any[];
    if (changes.nodes || changes.order) {
      const byId = new Map(nodes.map((node) => [node.id, node]));
      for (const node of changes.nodes ?? []) byId.set(node.id, node);
      nodes = ((changes.order as string[] | undefined) ?? nodes.map((node) => node.id)).map((id) => byId.get(id)).filter(Boolean);
    }
    state.snapshot = { ...snapshot, nodes, connections: changes.connections ?? snapshot.connections };
  };

  const fail = (error: unknown) => port.postMessage({ type: 'error', message: String((error as Error | null)?.message ?? error) });

  // a dialog fits its content's height, and Escape inside it closes it like Escape outside
  function watchPanel(container: HTMLElement) {
    const report = () => {
      const margin = parseFloat(getComputedStyle(document.body).marginBottom) || 0;
      port.postMessage({ type: 'size', height: Math.ceil(container.getBoundingClientRect().bottom + margin) });
    };
    new ResizeObserver(report).observe(container);
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && !event.defaultPrevented) port.postMessage({ type: 'close' });
    });
  }

  async function mount(data: Any) {
    const address = URL.createObjectURL(new Blob([data.source], { type: 'text/javascript' }));
    try {
      const namespace = await import(/* @vite-ignore */ address);
      let plugin = namespace.default ?? namespace.plugin;
      if (typeof plugin === 'function') plugin = plugin(runtime);
      const definition = (plugin?.nodes ?? []).find((node: Any) => node?.type === data.nodeType);
      const Part = definition?.[data.part];
      if (typeof Part !== 'function') throw new Error(`no ${data.part} for ${data.nodeType}`);
      if (typeof plugin.css === 'string') injectCSS(plugin.css, plugin.id);
      const container = document.body.appendChild(document.createElement('div'));
      const root = ReactDOM.createRoot(container);
      draw = () => {
        // unstyled plug-in text stays readable on the node and dialog fill of either theme
        document.documentElement.style.color = state.theme === 'dark' ? '#f5f5f5' : '#262626';
        root.render(React.createElement(Part, { ...context(), close: () => port.postMessage({ type: 'close' }) }));
      };
      draw();
      if (data.part === 'Panel') watchPanel(container);
      document.addEventListener('dblclick', () => void call('doubleClick', []).catch(() => undefined));
    } catch (error) {
      fail(error);
    } finally {
      URL.revokeObjectURL(address);
    }
  }

  port.onmessage = (event: MessageEvent) => {
    const data = event.data as Any;
    if (!data || typeof data.type !== 'string') return;
    if (data.type === 'delta' && pending.has(data.id)) {
      try {
        pending.get(data.id)!.onDelta?.(data.value);
      } catch (error) {
        console.error(error);
      }
    } else if (data.type === 'result' && pending.has(data.id)) {
      const waiting = pending.get(data.id)!;
      pending.delete(data.id);
      if (typeof data.error === 'string') waiting.reject(new Error(data.error));
      else waiting.resolve(data.value);
    } else if (data.type === 'context' && mounted) {
      // applied even while the module still loads: each push carries only what changed
      if (data.changes) applyChanges(data.changes);
      for (const key of ['node', 'theme', 'scale', 'isSelected', 'models', 'defaults', 'nodeTypes']) if (key in data) state[key] = data[key];
      draw?.();
    } else if (data.type === 'event' && typeof data.name === 'string') {
      deliver(data.name, data.payload);
    } else if (data.type === 'mount' && !mounted && typeof data.source === 'string') {
      mounted = true;
      Object.assign(state, data.context);
      void mount(data);
    }
  };
}
