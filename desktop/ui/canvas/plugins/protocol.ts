// The app side of the plug-in frames' messages: only known shapes from the expected frame count.

export type HostMessage =
  | { type: 'ready' }
  | { type: 'loaded'; manifest: { id: string; name?: string; version?: string; description?: string; nodes: Array<{ type: string; [field: string]: unknown }> } }
  | { type: 'error'; message: string }
  | { type: 'derived'; id: string; resource?: unknown; keepAspectRatio?: boolean; forceInteractive?: boolean; toolbar?: Array<{ id: string; title?: string; label?: string; icon?: string; active?: boolean }> }
  | { type: 'call'; id: string; method: string; args: unknown[] }
  | { type: 'size'; height: number }
  | { type: 'close' };

const isObject = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value);
const isText = (value: unknown): value is string => typeof value === 'string';

const CALL_METHODS = new Set([
  'updateMetadata', 'updateNode', 'applyOps', 'emit', 'openPanel', 'closePanel', 'doubleClick', 'cancel',
  'ai.generateImage', 'ai.generateVideo', 'ai.generateText',
  'storage.get', 'storage.set', 'storage.remove',
]);

/** The message when it has one of the known shapes; anything else is ignored. */
export function readHostMessage(data: unknown): HostMessage | null {
  if (!isObject(data) || !isText(data.type)) return null;
  switch (data.type) {
    case 'ready':
    case 'close':
      return { type: data.type };
    case 'error':
      return isText(data.message) ? { type: 'error', message: data.message } : null;
    case 'size':
      return typeof data.height === 'number' && Number.isFinite(data.height) && data.height >= 0 ? { type: 'size', height: data.height } : null;
    case 'loaded': {
      const manifest = data.manifest;
      if (!isObject(manifest) || !isText(manifest.id) || !Array.isArray(manifest.nodes)) return null;
      if (!manifest.nodes.every((node) => isObject(node) && isText(node.type) && node.type !== '')) return null;
      return { type: 'loaded', manifest: manifest as Extract<HostMessage, { type: 'loaded' }>['manifest'] };
    }
    case 'derived': {
      if (!isText(data.id)) return null;
      const toolbar = Array.isArray(data.toolbar) ? data.toolbar.filter((item): item is { id: string } => isObject(item) && isText(item.id)) : undefined;
      return { type: 'derived', id: data.id, resource: data.resource, keepAspectRatio: data.keepAspectRatio === true, forceInteractive: data.forceInteractive === true, toolbar };
    }
    case 'call':
      return isText(data.id) && isText(data.method) && CALL_METHODS.has(data.method) && Array.isArray(data.args) ? { type: 'call', id: data.id, method: data.method, args: data.args } : null;
    default:
      return null;
  }
}

/** A window message counts only from the frame the app made (its origin is opaque, so the source decides). */
export const fromFrame = (event: Pick<MessageEvent, 'source'>, frame: Pick<Window, never> | null | undefined): boolean => !!frame && event.source === frame;

/** Icons are text or an image address the app draws itself; anything else falls back to the default icon. */
export function iconOf(icon: unknown): { text: string } | { image: string } | null {
  if (!isText(icon) || !icon.trim()) return null;
  if (/^(https?:|data:image\/(png|jpeg|gif|webp);)/i.test(icon.trim())) return { image: icon.trim() };
  return icon.trim().length <= 4 ? { text: icon.trim() } : null;
}
