import { makeNode } from '../documents/nodeTypes';
import type { CanvasConnection, CanvasNode, NodeMetadata } from '../documents/types';
import type { ParsedScript } from './scriptImport';
import { directorName, isShot, SHOT_ROW_Y, SHOT_SPACING } from './shotNodes';

export const CAST_SPACING = 280;
export const CHARACTER_ROW_Y = -80;
export const SCENE_ROW_Y = 140;

export interface StoryboardNodes {
  nodes: CanvasNode[];
  connections: CanvasConnection[];
}

function centredNode(type: string, id: string, centre: { x: number; y: number }, metadata: NodeMetadata): CanvasNode {
  const node = makeNode(type, id, centre, metadata);
  node.position = { x: centre.x - node.width / 2, y: centre.y - node.height / 2 };
  return node;
}

/** Where new shots start: one step past the right-most existing shot centre, else 0. */
export function firstNewShotX(existing: readonly CanvasNode[]): number {
  const centres = existing.filter(isShot).map((s) => s.position.x + s.width / 2);
  return centres.length ? Math.max(...centres) + SHOT_SPACING : 0;
}

const castNode = (kind: 'character' | 'scene', name: string, id: string, k: number): CanvasNode => {
  const node = centredNode(kind, id, { x: k * CAST_SPACING, y: kind === 'character' ? CHARACTER_ROW_Y : SCENE_ROW_Y }, { [`${kind}Name`]: name });
  node.title = name;
  return node;
};

const link = (from: string, to: string, now: number, n: number): CanvasConnection => ({ id: `conn-${now}-${n}`, fromNodeId: from, toNodeId: to });

/** The nodes and connections of an imported Markdown storyboard. */
export function importedStoryboard(script: ParsedScript, existing: readonly CanvasNode[], now: number): StoryboardNodes {
  const characterIds = new Map(script.characters.map((name, i) => [name, `char-${now}-${i + 1}`]));
  const sceneIds = new Map(script.scenes.map((name, i) => [name, `scene-${now}-${i + 1}`]));
  const x0 = firstNewShotX(existing);
  const connections: CanvasConnection[] = [];
  const shots = script.shots.map((shot, i) => {
    const id = `${shot.key}-${now}`;
    [...shot.characters.map((c) => characterIds.get(c)), shot.sceneName && sceneIds.get(shot.sceneName)].forEach((from) => {
      if (from) connections.push(link(from, id, now, connections.length));
    });
    const metadata: NodeMetadata = { shotNumber: shot.number };
    if (shot.shotType) metadata.shotType = shot.shotType;
    if (shot.shotScene) metadata.shotScene = shot.shotScene;
    if (shot.dialogue) metadata.shotDialogue = shot.dialogue;
    if (shot.subtitle) metadata.shotSubtitle = shot.subtitle;
    if (shot.description) Object.assign(metadata, { content: shot.description, prompt: shot.description });
    return centredNode('shot', id, { x: x0 + i * SHOT_SPACING, y: SHOT_ROW_Y }, metadata);
  });
  return {
    nodes: [
      ...[...characterIds].map(([name, id], k) => castNode('character', name, id, k)),
      ...[...sceneIds].map(([name, id], k) => castNode('scene', name, id, k)),
      ...shots,
    ],
    connections,
  };
}

/** One shot as the canvas agent describes it. */
export interface AgentShot {
  description?: string;
  dialogue?: string;
  subtitle?: string;
  shotType?: string;
  shotScene?: string;
  seconds?: number;
  characters?: string[];
  sceneName?: string;
}

export interface AgentStoryboardOptions {
  aspect?: string;
  videoModel?: string;
  resolution?: string;
}

export interface AgentStoryboardSummary {
  shots: number;
  characters: { name: string; nodeId: string }[];
  scenes: { name: string; nodeId: string }[];
}

export interface AgentStoryboardResult extends StoryboardNodes {
  summary: AgentStoryboardSummary;
}

const trimmed = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');

/** Finds a cast node by name on the canvas or among the new ones, creating it when absent. */
function castRegistry(kind: 'character' | 'scene', existing: readonly CanvasNode[], now: number) {
  const known = new Map(existing.filter((n) => n.type === kind).map((n) => [directorName(n).trim(), n.id]));
  const created: CanvasNode[] = [];
  const used: { name: string; nodeId: string }[] = [];
  const idFor = (name: string): string => {
    let id = known.get(name);
    if (!id) {
      id = `${kind}-${now}-${created.length + 1}`;
      created.push(castNode(kind, name, id, created.length));
      known.set(name, id);
    }
    if (!used.some((u) => u.name === name)) used.push({ name, nodeId: id });
    return id;
  };
  return { idFor, created, used };
}

/** Lays out the agent's shots, reusing cast nodes that already carry the same name. */
export function agentStoryboard(
  shots: readonly AgentShot[],
  options: AgentStoryboardOptions,
  existing: readonly CanvasNode[],
  now: number,
): AgentStoryboardResult {
  const characters = castRegistry('character', existing, now);
  const scenes = castRegistry('scene', existing, now);
  const x0 = firstNewShotX(existing);
  const connections: CanvasConnection[] = [];
  const nodes = shots.map((shot, i) => {
    const id = `shot-${now}-${i + 1}`;
    const description = trimmed(shot.description);
    const dialogue = trimmed(shot.dialogue);
    const metadata: NodeMetadata = {
      shotNumber: i + 1,
      shotDialogue: [description, dialogue ? `角色对镜头说:「${dialogue}」` : ''].filter((p) => p !== '').join(' '),
      shotSubtitle: trimmed(shot.subtitle) || dialogue,
      prompt: description,
    };
    if (trimmed(shot.shotType)) metadata.shotType = trimmed(shot.shotType);
    if (trimmed(shot.shotScene)) metadata.shotScene = trimmed(shot.shotScene);
    if (typeof shot.seconds === 'number' && shot.seconds > 0) metadata.shotDuration = Math.max(4, Math.round(shot.seconds));
    if (options.aspect) metadata.size = options.aspect;
    if (options.videoModel) metadata.model = options.videoModel;
    if (options.resolution) metadata.vquality = options.resolution;
    const names = [...new Set((shot.characters ?? []).map(trimmed).filter((n) => n !== ''))];
    const sceneName = trimmed(shot.sceneName);
    [...names.map(characters.idFor), ...(sceneName ? [scenes.idFor(sceneName)] : [])].forEach((from) =>
      connections.push(link(from, id, now, connections.length)),
    );
    return centredNode('shot', id, { x: x0 + i * SHOT_SPACING, y: SHOT_ROW_Y }, metadata);
  });
  return {
    nodes: [...characters.created, ...scenes.created, ...nodes],
    connections,
    summary: { shots: nodes.length, characters: characters.used, scenes: scenes.used },
  };
}
