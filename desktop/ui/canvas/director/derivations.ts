import type { CanvasConnection, CanvasNode, NodeMetadata } from '../documents/types';
import { directorName, isDirectorKind, shotCast, shotsInOrder, sourcesOf } from './shotNodes';

export interface DirectorState {
  nodes: CanvasNode[];
  connections: CanvasConnection[];
}

const sameList = (a: unknown, b: readonly string[] | undefined): boolean =>
  b === undefined ? a === undefined : Array.isArray(a) && a.length === b.length && a.every((v, i) => v === b[i]);
const sameSet = (a: unknown, b: readonly string[]): boolean =>
  Array.isArray(a) && a.length === new Set(b).size && b.every((v) => a.includes(v));
const uniqueNames = (nodes: readonly CanvasNode[]): string[] | undefined => {
  const names = [...new Set(nodes.map((n) => directorName(n).trim()).filter((n) => n !== ''))];
  return names.length ? names : undefined;
};

/** Shot → character/scene/prop connections point the other way. */
function reverseIntoShots(state: DirectorState): CanvasConnection[] {
  const types = new Map(state.nodes.map((n) => [n.id, n.type]));
  let changed = false;
  const connections = state.connections.map((c) => {
    if (types.get(c.fromNodeId) !== 'shot' || !isDirectorKind(types.get(c.toNodeId) ?? '')) return c;
    changed = true;
    return { ...c, fromNodeId: c.toNodeId, toNodeId: c.fromNodeId };
  });
  return changed ? connections : state.connections;
}

/** The metadata changes a node needs; empty when it is already derived. */
function patchFor(node: CanvasNode, nodes: CanvasNode[], connections: CanvasConnection[], numbers: Map<string, number>): NodeMetadata {
  const m = node.metadata;
  const patch: NodeMetadata = {};
  if (node.type === 'shot') {
    const number = numbers.get(node.id);
    if (m.shotNumber !== number) patch.shotNumber = number;
    const cast = shotCast(node.id, nodes, connections);
    const characters = uniqueNames(cast.characters);
    const sceneName = cast.scenes.map((s) => directorName(s).trim()).find((n) => n !== '');
    const props = uniqueNames(cast.props);
    if (!sameList(m.shotCharacters, characters)) patch.shotCharacters = characters;
    if (m.shotSceneName !== sceneName) patch.shotSceneName = sceneName;
    if (!sameList(m.shotProps, props)) patch.shotProps = props;
  } else if (isDirectorKind(node.type)) {
    const pictures = sourcesOf(node.id, nodes, connections).filter((n) => n.type === 'image' && typeof n.metadata.content === 'string' && n.metadata.content !== '');
    if (pictures.length) {
      const first = pictures[0].metadata;
      const keys = pictures.flatMap((p) => (typeof p.metadata.storageKey === 'string' && p.metadata.storageKey ? [p.metadata.storageKey] : []));
      if (m.content !== first.content) patch.content = first.content;
      if (m.storageKey !== first.storageKey) patch.storageKey = first.storageKey;
      if (m.mimeType !== first.mimeType) patch.mimeType = first.mimeType;
      if (!sameSet(m.refImageKeys, keys)) patch.refImageKeys = keys;
    }
  }
  return patch;
}

/**
 * Numbers shots by position, points connections into shots and fills the derived fields.
 * Returns the same state object when nothing changes, so a save effect does not loop on it.
 */
export function deriveDirector<S extends DirectorState>(state: S): S {
  const connections = reverseIntoShots(state);
  const numbers = new Map(shotsInOrder(state.nodes).map((s, i) => [s.id, i + 1]));
  let nodesChanged = false;
  const nodes = state.nodes.map((node) => {
    const patch = patchFor(node, state.nodes, connections, numbers);
    if (Object.keys(patch).length === 0) return node;
    nodesChanged = true;
    return { ...node, metadata: { ...node.metadata, ...patch } };
  });
  if (!nodesChanged && connections === state.connections) return state;
  return { ...state, nodes: nodesChanged ? nodes : state.nodes, connections };
}
