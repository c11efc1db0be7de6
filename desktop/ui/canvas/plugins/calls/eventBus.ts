// The canvas event bus: what a plug-in frame emits reaches the app's handlers and every other
// plug-in frame. Each frame delivers its own emits to itself, so it is skipped here. A failing
// handler is logged and the others still run.

export type EventHandler = (payload: unknown) => void;

export interface EventPeer {
  post(name: string, payload: unknown): void;
}

export class CanvasEventBus {
  private readonly handlers = new Map<string, Set<EventHandler>>();
  private readonly peers = new Set<EventPeer>();

  constructor(private readonly log: (message: string, error: unknown) => void = console.error) {}

  on(name: string, handler: EventHandler): () => void {
    const set = this.handlers.get(name) ?? new Set<EventHandler>();
    this.handlers.set(name, set.add(handler));
    return () => {
      set.delete(handler);
      if (!set.size) this.handlers.delete(name);
    };
  }

  /** Delivers to the app's handlers and to every frame but `from`. */
  emit(name: string, payload: unknown, from?: EventPeer): void {
    for (const handler of [...(this.handlers.get(name) ?? [])]) {
      try {
        handler(payload);
      } catch (error) {
        this.log(`[canvas-event] handler for "${name}" failed`, error);
      }
    }
    for (const peer of this.peers) if (peer !== from) peer.post(name, payload);
  }

  join(peer: EventPeer): () => void {
    this.peers.add(peer);
    return () => this.peers.delete(peer);
  }
}

/** A frame's port as a member of the bus. */
export const portPeer = (port: MessagePort): EventPeer => ({ post: (name, payload) => port.postMessage({ type: 'event', name, payload }) });

/** The page's one bus. */
export const canvasEvents = new CanvasEventBus();
