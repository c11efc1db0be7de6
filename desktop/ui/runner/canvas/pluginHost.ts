/**
 * The plug-in host frame's bundle: imports one approved plug-in text from a blob: address made
 * inside the frame, runs its `setup`, and reports what the app may know of it as plain data.
 * The app checks that report; nothing else of the plug-in leaves the frame. Self-contained (its
 * source text is what crosses into the frame): no imports, no outer names. The app sends
 * `{type:'load', code}` once.
 */
export function startPluginHost(port: MessagePort): void {
  const text = (value: unknown) => (typeof value === 'string' ? value : undefined);
  // only fields that clone: a plug-in's functions and elements stay here
  const manifestOf = (plugin: Record<string, unknown>) => ({
    id: plugin.id,
    name: text(plugin.name),
    version: text(plugin.version),
    description: text(plugin.description),
    nodes: Array.isArray(plugin.nodes)
      ? plugin.nodes.map((node: Record<string, unknown> | null) => ({
          type: node?.type,
          title: text(node?.title),
          icon: text(node?.icon),
          showInCreateMenu: node?.showInCreateMenu !== false,
          has: { Content: typeof node?.Content === 'function', Panel: typeof node?.Panel === 'function' },
        }))
      : plugin.nodes,
  });
  port.onmessage = async (event: MessageEvent) => {
    const data = event.data as { type?: unknown; code?: unknown } | null;
    if (!data || data.type !== 'load' || typeof data.code !== 'string') return;
    port.onmessage = null;
    const address = URL.createObjectURL(new Blob([data.code], { type: 'text/javascript' }));
    try {
      const namespace = await import(/* @vite-ignore */ address);
      let exported = namespace.default ?? namespace.plugin;
      if (typeof exported === 'function') exported = exported({});
      const isObject = !!exported && typeof exported === 'object' && !Array.isArray(exported);
      if (isObject && typeof exported.setup === 'function') await exported.setup({});
      port.postMessage({ type: 'loaded', manifest: isObject ? manifestOf(exported) : null });
    } catch (error) {
      port.postMessage({ type: 'error', message: String((error as Error | null)?.message ?? error) });
    } finally {
      URL.revokeObjectURL(address);
    }
  };
}
