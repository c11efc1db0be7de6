// Facts a director board derives from its layout and connections. Idempotent: an unchanged board
// comes back as the same arrays, so the save effect does not loop.
import type { CanvasConnection, CanvasNode, NodeMetadata } from '../documents/types';

const LIBRARY_KINDS = new Set(['character', 'scene', 'prop']);
const NAME_FIELD: Record<string, string> = { character: 'characterName', scene: 'sceneName', prop: 'propName' };

/** A shot has video when its type says so, or its content is a clip address (query allowed). */
export function hasVideo(metadata: NodeMetadata): boolean {
  if (typeof metadata.mimeType === 'string' && metadata.mimeType.startsWith('video')) return true;
  return typeof metadata.content === 'string' && /\.(mp4|webm|mov)(?:[?#].*)?$/i.test(metadata.content);
}

export const byPosition = (a: CanvasNode, b: CanvasNode) => a.position.x - b.position.x || a.position.y - b.position.y;

const sameList = (a: unknown, b: unknown): boolean => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);
const sameSet = (a: unknown, b: readonly string[]): boolean =>
  Array.isArray(a) && a.length === b.length && b.every((key) => a.includes(key));

export const nameOf = (node: CanvasNode): string => {
  const value = node.metadata[NAME_FIELD[node.type]];
  return typeof value === 'string' ? value.trim() : '';
};

function patched(node: CanvasNode, patch: Record<string, unknown>): CanvasNode {
  const changed = Object.entries(patch).some(([key, value]) => !sameList(node.metadata[key], value));
  if (!changed) return node;
  const metadata = { ...node.metadata };
  for (const [key, value] of Object.entries(patch)) {
    if (value === undefined) delete metadata[key];
    else metadata[key] = value;
  }
  return { ...node, metadata };
}

export function deriveDirector(nodes: readonly CanvasNode[], connections: readonly CanvasConnection[]): { nodes: CanvasNode[]; connections: CanvasConnection[] } {
  const byId = new Map(nodes.map((node) => [node.id, node]));
  // connections always point from a library node into the shot
  let flipped = false;
  const links = connections.map((link) => {
    const from = byId.get(link.fromNodeId);
    const to = byId.get(link.toNodeId);
    if (from?.type !== 'shot' || !to || !LIBRARY_KINDS.has(to.type)) return link;
    flipped = true;
    return { ...link, fromNodeId: link.toNodeId, toNodeId: link.fromNodeId };
  });
  const numbers = new Map(nodes.filter((node) => node.type === 'shot').sort(byPosition).map((node, i) => [node.id, i + 1]));
  const into = (id: string) => links.filter((link) => link.toNodeId === id).map((link) => byId.get(link.fromNodeId)).filter((node): node is CanvasNode => !!node);
  const linked = (id: string) => links.flatMap((link) => (link.toNodeId === id ? [link.fromNodeId] : link.fromNodeId === id ? [link.toNodeId] : [])).map((other) => byId.get(other)).filter((node): node is CanvasNode => !!node);

  let changed = false;
  const next = nodes.map((node) => {
    let result = node;
    if (LIBRARY_KINDS.has(node.type)) {
      const pictures = linked(node.id).filter((other) => other.type === 'image' && typeof other.metadata.content === 'string' && other.metadata.content);
      if (pictures.length) {
        const [first] = pictures;
        const keys = pictures.map((picture) => String(picture.metadata.storageKey ?? picture.metadata.content));
        result = patched(result, {
          content: first.metadata.content,
          storageKey: first.metadata.storageKey,
          mimeType: first.metadata.mimeType,
          ...(sameSet(node.metadata.refImageKeys, keys) ? {} : { refImageKeys: keys }),
        });
      }
    }
    if (node.type === 'shot') {
      const sources = into(node.id);
      const names = (kind: string) => [...new Set(sources.filter((s) => s.type === kind).map(nameOf).filter(Boolean))];
      const characters = names('character');
      const props = names('prop');
      result = patched(result, {
        shotNumber: numbers.get(node.id),
        shotCharacters: characters.length ? characters : undefined,
        shotSceneName: names('scene')[0],
        shotProps: props.length ? props : undefined,
      });
    }
    if (result !== node) changed = true;
    return result;
  });
  return { nodes: changed ? next : (nodes as CanvasNode[]), connections: flipped ? links : (connections as CanvasConnection[]) };
}
