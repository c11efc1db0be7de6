import type { CanvasConnection, CanvasNode } from '../documents/types';

export const SHOT_TYPES = ['远景', '全景', '中景', '近景', '特写'] as const;
export const SHOT_SCENES = ['内景', '外景'] as const;
export const DIRECTOR_KINDS = ['character', 'scene', 'prop'] as const;
export type DirectorKind = (typeof DIRECTOR_KINDS)[number];

export const SHOT_SPACING = 320;
export const SHOT_ROW_Y = 470;
export const DEFAULT_SUBTITLE_MS = 5000;

export const isShot = (node: CanvasNode): boolean => node.type === 'shot';
export const isDirectorKind = (type: string): type is DirectorKind => (DIRECTOR_KINDS as readonly string[]).includes(type);
/** In director mode shots live on the strip: the board draws neither them nor their connections. */
export const stripShotIds = (record: { directorMode: boolean; nodes: readonly CanvasNode[] }): ReadonlySet<string> =>
  new Set(record.directorMode ? record.nodes.filter(isShot).map((n) => n.id) : []);

/** Connections between a strip shot and a board node: drawn from the node to the shot's card. */
export function stripLinks(connections: readonly CanvasConnection[], onStrip: ReadonlySet<string>): Array<{ id: string; nodeId: string; shotId: string; nodeIsSource: boolean }> {
  return connections.flatMap((c) => {
    const [fromShot, toShot] = [onStrip.has(c.fromNodeId), onStrip.has(c.toNodeId)];
    if (fromShot === toShot) return [];
    return [toShot ? { id: c.id, nodeId: c.fromNodeId, shotId: c.toNodeId, nodeIsSource: true } : { id: c.id, nodeId: c.toNodeId, shotId: c.fromNodeId, nodeIsSource: false }];
  });
}

/** Nodes that keep director mode on. */
export const holdsDirectorMode = (node: CanvasNode): boolean => node.type === 'shot' || node.type === 'character' || node.type === 'scene';

const str = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The name of a character, scene or prop node. */
export const directorName = (node: CanvasNode): string => str(node.metadata[`${node.type}Name`]);
export const directorDesc = (node: CanvasNode): string => str(node.metadata[`${node.type}Desc`]);

/** Shots in play order: x, then y. */
export const shotsInOrder = (nodes: readonly CanvasNode[]): CanvasNode[] =>
  nodes.filter(isShot).sort((a, b) => a.position.x - b.position.x || a.position.y - b.position.y);

/** Nodes connected into a node, in connection order. */
export function sourcesOf(nodeId: string, nodes: readonly CanvasNode[], connections: readonly CanvasConnection[]): CanvasNode[] {
  const byId = new Map(nodes.map((n) => [n.id, n]));
  return connections.filter((c) => c.toNodeId === nodeId).flatMap((c) => byId.get(c.fromNodeId) ?? []);
}

/** A shot's connected director nodes by kind. */
export function shotCast(shotId: string, nodes: readonly CanvasNode[], connections: readonly CanvasConnection[]) {
  const sources = sourcesOf(shotId, nodes, connections);
  const ofType = (type: DirectorKind) => sources.filter((n) => n.type === type);
  return { characters: ofType('character'), scenes: ofType('scene'), props: ofType('prop') };
}

/** A shot has video when its type says so or its content is a video URL (query allowed). */
export function hasVideo(metadata: CanvasNode['metadata']): boolean {
  if (str(metadata.mimeType).startsWith('video')) return true;
  return /\.(mp4|webm|mov)(\?.*)?$/i.test(str(metadata.content));
}

/** The length a shot plays for: known duration, then its set seconds, then 5 s. */
export function shotLengthMs(metadata: CanvasNode['metadata'], realMs?: number): number {
  if (realMs && realMs > 0) return realMs;
  if (typeof metadata.durationMs === 'number' && metadata.durationMs > 0) return metadata.durationMs;
  if (typeof metadata.shotDuration === 'number' && metadata.shotDuration > 0) return metadata.shotDuration * 1000;
  return DEFAULT_SUBTITLE_MS;
}

export const twoDigits = (n: unknown): string => String(typeof n === 'number' ? n : 0).padStart(2, '0');
