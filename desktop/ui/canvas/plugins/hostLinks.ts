// The app's end of each running plug-in's host frame: which nodes it was sent, the derived data
// it answers for them, tool-bar clicks and double-clicks handed to it, and the node changes it
// asks for. Only nodes of the plug-in's own types are sent, and a frame may answer or change
// only those. Its emits join the canvas event bus. Free of the plug-in machinery so the editor can
// use it directly.
import type { CanvasNode } from '../documents/types';
import { canvasEvents, portPeer } from './calls/eventBus';
import { dropDerived, readDerived, setDerived } from './derivedData';
import { readHostMessage, type HostMessage } from './protocol';

export type HostCall = Extract<HostMessage, { type: 'call' }> & { nodeId: string };

export interface HostLinkDeps {
  /** A node change or panel request a frame asked for, about one of the nodes it was sent. */
  call(message: HostCall): void;
}

interface HostLink {
  port: MessagePort;
  sent: Map<string, CanvasNode>;
  theme: string;
  waiting: Map<string, (value: unknown) => void>;
}

const links = new Map<string, HostLink>();
const listeners = new Set<() => void>();
let version = 0;
let asked = 0;

const changed = () => {
  version += 1;
  listeners.forEach((listener) => listener());
};

export const hostLinksVersion = (): number => version;
export const subscribeHostLinks = (listener: () => void): (() => void) => {
  listeners.add(listener);
  return () => listeners.delete(listener);
};

/** What to tell a host frame so its copy matches `nodes`: changed or new nodes, and ids gone. */
export function feedChanges(sent: ReadonlyMap<string, CanvasNode>, nodes: readonly CanvasNode[]): { send: CanvasNode[]; forget: string[] } {
  const present = new Set(nodes.map((node) => node.id));
  return {
    send: nodes.filter((node) => sent.get(node.id) !== node),
    forget: [...sent.keys()].filter((id) => !present.has(id)),
  };
}

/** Starts answering a host frame's messages; the returned function ends that. */
export function linkHost(pluginId: string, port: MessagePort, deps: HostLinkDeps): () => void {
  const link: HostLink = { port, sent: new Map(), theme: '', waiting: new Map() };
  const peer = portPeer(port);
  const onMessage = ({ data }: MessageEvent) => {
    const message = readHostMessage(data);
    if (message?.type === 'derived') {
      if (link.sent.has(message.id)) setDerived(message.id, readDerived(message));
    } else if (message?.type === 'call' && message.method === 'emit') {
      const [name, payload] = message.args;
      if (typeof name === 'string' && name) canvasEvents.emit(name, payload, peer);
    } else if (message?.type === 'call') {
      if (message.nodeId !== undefined && link.sent.has(message.nodeId)) deps.call(message as HostCall);
    } else if (message?.type === 'result') {
      link.waiting.get(message.id)?.(message.value);
      link.waiting.delete(message.id);
    }
  };
  port.addEventListener('message', onMessage);
  port.start();
  const leaveBus = canvasEvents.join(peer);
  links.set(pluginId, link);
  changed();
  return () => {
    leaveBus();
    port.removeEventListener('message', onMessage);
    link.waiting.forEach((resolve) => resolve(false));
    dropDerived(link.sent.keys());
    if (links.get(pluginId) === link) links.delete(pluginId);
    changed();
  };
}

/** Sends each running plug-in the nodes of its types that changed (all of them when the theme did). */
export function feedHosts(nodes: readonly CanvasNode[], theme: string, ownerOf: (type: string) => string | undefined): void {
  for (const [pluginId, link] of links) {
    if (link.theme !== theme) link.sent.clear();
    link.theme = theme;
    const own = nodes.filter((node) => ownerOf(node.type) === pluginId);
    const { send, forget } = feedChanges(link.sent, own);
    for (const id of forget) {
      link.sent.delete(id);
      link.port.postMessage({ type: 'forget', id });
    }
    dropDerived(forget);
    for (const node of send) {
      link.sent.set(node.id, node);
      link.port.postMessage({ type: 'node', node, theme });
    }
  }
}

const linkFor = (pluginId: string | undefined, nodeId: string) => {
  const link = pluginId ? links.get(pluginId) : undefined;
  return link?.sent.has(nodeId) ? link : undefined;
};

/** A plug-in tool-bar item clicked: its `onClick` runs in the host frame. */
export function clickToolbarItem(pluginId: string | undefined, nodeId: string, itemId: string): void {
  linkFor(pluginId, nodeId)?.port.postMessage({ type: 'toolbar', nodeId, itemId });
}

/** Whether the plug-in's `onDoubleClick` handled a double-click; false when it has none or is gone. */
export function askDoubleClick(pluginId: string | undefined, nodeId: string): Promise<boolean> {
  const link = linkFor(pluginId, nodeId);
  if (!link) return Promise.resolve(false);
  asked += 1;
  const id = `d${asked}`;
  return new Promise((resolve) => {
    link.waiting.set(id, (value) => resolve(value === true));
    link.port.postMessage({ type: 'doubleClick', id, nodeId });
  });
}
