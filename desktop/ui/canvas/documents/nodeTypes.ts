import type { CanvasNode, NodeMetadata } from './types';
import { changeSignal } from '../../shared/changeSignal';

export interface NodeTypeDefinition {
  type: string;
  title: string;
  width: number;
  height: number;
  metadata: NodeMetadata;
  minimapColor: string | null;
  inCreateMenus: boolean;
  /** Plug-in flags read by the editor. */
  hidePanel?: boolean;
  hasSourceHandle?: boolean;
  keepRatio?: boolean;
  transparentBackground?: boolean;
  /** A tool-bar item switches the body between moving the node and taking input. */
  interactionToggle?: boolean;
  /** Which dialog the node opens: the plug-in's own frame or the built-in prompt panel. */
  panel?: 'plugin' | 'builtin';
  autoOpenPanel?: boolean;
  /** The built-in prompt panel's mode, and whether an image run lands in the node itself. */
  builtinPanel?: { mode: string; writeBackToSelf: boolean; promptPrefix: string };
}

const builtin = (
  type: string,
  title: string,
  width: number,
  height: number,
  minimapColor: string | null,
  inCreateMenus: boolean,
  metadata: NodeMetadata = {},
): NodeTypeDefinition => ({ type, title, width, height, minimapColor, inCreateMenus, metadata: { status: 'idle', ...metadata } });

export const BUILTIN_NODE_TYPES: readonly NodeTypeDefinition[] = [
  builtin('image', '图片', 340, 240, '#10b981', true, { content: '' }),
  builtin('text', '文本', 340, 240, null, true, { content: '', fontSize: 14 }),
  builtin('config', '生成配置', 340, 240, '#60a5fa', false, { content: '', generationMode: 'image' }),
  builtin('video', '视频', 420, 236, '#f97316', true, { content: '' }),
  builtin('audio', '音频', 340, 120, '#a855f7', true, { content: '' }),
  builtin('group', '组', 760, 480, '#94a3b8', true),
  builtin('merge', '视频合并', 320, 300, '#0ea5e9', false),
  builtin('shot', '镜头', 200, 220, '#f59e0b', false, { shotNumber: 1, shotType: '中景', shotScene: '内景' }),
  builtin('character', '角色', 240, 140, '#8b5cf6', false, { characterName: '', characterDesc: '' }),
  builtin('scene', '场景', 220, 180, '#10b981', false, { sceneName: '', sceneDesc: '' }),
  builtin('prop', '道具', 240, 140, '#14b8a6', false, { propName: '', propDesc: '' }),
];

const UNKNOWN: NodeTypeDefinition = { type: '', title: '节点', width: 340, height: 240, metadata: {}, minimapColor: null, inCreateMenus: false };

const definitions = new Map<string, NodeTypeDefinition>(BUILTIN_NODE_TYPES.map((d) => [d.type, d]));
const sources = new Map<string, string>(BUILTIN_NODE_TYPES.map((d) => [d.type, 'builtin']));
const typesChanged = changeSignal();

export const nodeTypeVersion = typesChanged.version;
export const subscribeNodeTypes = typesChanged.subscribe;

export function registerNodeType(definition: NodeTypeDefinition, source: string): void {
  definitions.set(definition.type, definition);
  sources.set(definition.type, source);
  typesChanged.notify();
}

export function unregisterNodeType(type: string): void {
  if (sources.get(type) === 'builtin' || !definitions.delete(type)) return;
  sources.delete(type);
  typesChanged.notify();
}

export const isKnownNodeType = (type: string): boolean => definitions.has(type);
export const nodeTypeSource = (type: string): string | undefined => sources.get(type);
export const nodeTypeDefinition = (type: string): NodeTypeDefinition => definitions.get(type) ?? { ...UNKNOWN, type };
export const createMenuTypes = (): NodeTypeDefinition[] => [...definitions.values()].filter((d) => d.inCreateMenus);

/** A fresh node of a type with its defaults; metadata is merged over them. */
export function makeNode(type: string, id: string, position: { x: number; y: number }, metadata: NodeMetadata = {}): CanvasNode {
  return nodeFromDefaults(nodeTypeDefinition(type), type, id, position, metadata);
}

/** What a new node takes from its type. */
export type NodeDefaults = Pick<NodeTypeDefinition, 'title' | 'width' | 'height' | 'metadata'>;

/** Every registered type's defaults, as plain data a plug-in frame can be sent. */
export function nodeDefaultsTable(): Record<string, NodeDefaults> {
  return Object.fromEntries([...definitions.values()].map(({ type, title, width, height, metadata }) => [type, { title, width, height, metadata }]));
}

/** `makeNode` given the type's defaults. Self-contained (no outer names): plug-in frames run this text too. */
export function nodeFromDefaults(defaults: NodeDefaults, type: string, id: string, position: { x: number; y: number }, metadata: NodeMetadata): CanvasNode {
  return {
    id,
    type,
    title: defaults.title,
    position,
    width: defaults.width,
    height: defaults.height,
    metadata: { ...structuredClone(defaults.metadata), ...metadata },
  };
}
