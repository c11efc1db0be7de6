// The app's end of each running plug-in's host frame: which nodes it was sent, the derived data
// it answers for them, tool-bar clicks and double-clicks handed to it, and the node changes it
// asks for. A frame gets the nodes of the plug-in's own types, the connections that touch them
// and the nodes at their other ends (for its handlers' readers); it may answer about or change
// only its own. Its emits join the canvas event bus. Free of the plug-in machinery so the editor
// can use it directly.
import type { CanvasConnection, CanvasNode } from '../documents/types';
import { changeSignal } from '../../shared/changeSignal';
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
  /** The plug-in's own nodes as last sent. */
  sent: Map<string, CanvasNode>;
  /** Other nodes joined to them, as last sent: read only. */
  neighbours: Map<string, CanvasNode>;
  links: readonly CanvasConnection[];
  theme: string;
  waiting: Map<string, (value: unknown) => void>;
}

const links = new Map<string, HostLink>();
const linksChanged = changeSignal();
let asked = 0;

export const hostLinksVersion = linksChanged.version;
export const subscribeHostLinks = linksChanged.subscribe;

/** What to tell a host frame so its copy matches `nodes`: changed or new nodes, and ids gone. */
export function feedChanges(sent: ReadonlyMap<string, CanvasNode>, nodes: readonly CanvasNode[]): { send: CanvasNode[]; forget: string[] } {
  const present = new Set(nodes.map((node) => node.id));
  return {
    send: nodes.filter((node) => sent.get(node.id) !== node),
    forget: [...sent.keys()].filter((id) => !present.has(id)),
  };
}

/** Of a canvas, what one plug-in's handlers see: its nodes, their connections and the nodes at the other ends. */
export function hostView(
  nodes: readonly CanvasNode[],
  connections: readonly CanvasConnection[],
  isOwn: (node: CanvasNode) => boolean,
): { own: CanvasNode[]; links: CanvasConnection[]; neighbours: CanvasNode[] } {
  const own = nodes.filter(isOwn);
  const ownIds = new Set(own.map((node) => node.id));
  const links = connections.filter((c) => ownIds.has(c.fromNodeId) || ownIds.has(c.toNodeId));
  const ends = new Set(links.flatMap((c) => [c.fromNodeId, c.toNodeId]));
  return { own, links, neighbours: nodes.filter((node) => ends.has(node.id) && !ownIds.has(node.id)) };
}

const sameList = <T>(a: readonly T[], b: readonly T[]) => a.length === b.length && a.every((item, i) => item === b[i]);

/** Starts answering a host frame's messages; the returned function ends that. */
export function linkHost(pluginId: string, port: MessagePort, deps: HostLinkDeps): () => void {
  const link: HostLink = { port, sent: new Map(), neighbours: new Map(), links: [], theme: '', waiting: new Map() };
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
  linksChanged.notify();
  return () => {
    leaveBus();
    port.removeEventListener('message', onMessage);
    link.waiting.forEach((resolve) => resolve(false));
    dropDerived(link.sent.keys());
    if (links.get(pluginId) === link) links.delete(pluginId);
    linksChanged.notify();
  };
}

/**
 * Sends each running plug-in what changed of its view of the canvas: its nodes (all of them
 * when the theme changed), the connections touching them, and the nodes at their other ends.
 */
export function feedHosts(
  nodes: readonly CanvasNode[],
  connections: readonly CanvasConnection[],
  theme: string,
  ownerOf: (type: string) => string | undefined,
): void {
  for (const [pluginId, link] of links) {
    if (link.theme !== theme) link.sent.clear();
    link.theme = theme;
    const view = hostView(nodes, connections, (node) => ownerOf(node.type) === pluginId);
    const own = feedChanges(link.sent, view.own);
    const neighbours = feedChanges(link.neighbours, view.neighbours);
    for (const id of [...own.forget, ...neighbours.forget]) {
      link.sent.delete(id);
      link.neighbours.delete(id);
      link.port.postMessage({ type: 'forget', id });
    }
    dropDerived(own.forget);
    for (const node of own.send) {
      link.sent.set(node.id, node);
      link.port.postMessage({ type: 'node', node, theme });
    }
    for (const node of neighbours.send) {
      link.neighbours.set(node.id, node);
      link.port.postMessage({ type: 'neighbour', node });
    }
    if (!sameList(link.links, view.links)) {
      link.links = view.links;
      link.port.postMessage({ type: 'connections', connections: view.links });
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
