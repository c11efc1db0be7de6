import { readAiConfig } from '../../ai/configStore';
import { makeNode, nodeTypeDefinition, nodeTypeSource } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import type { Point } from '../board/viewport';
import { pastedNodeId } from './paste';

const NO_DIALOG = new Set(['text', 'audio', 'group', 'merge']);

/**
 * Whether adding or duplicating a node of this type opens its dialog. A plug-in type opens the
 * built-in panel it asked for, or its own `Panel` only when it asked for that on creation.
 */
export function opensDialog(type: string): boolean {
  if (nodeTypeSource(type) === 'builtin') return !NO_DIALOG.has(type);
  const { panel, autoOpenPanel } = nodeTypeDefinition(type);
  return panel === 'builtin' || (panel === 'plugin' && autoOpenPanel === true);
}

/** A user-placed node centred on a world point; config nodes take the global image model, size and count. */
export function nodeCentredAt(type: string, centre: Point, now = Date.now()): CanvasNode {
  const config = readAiConfig();
  const metadata = type === 'config' ? { model: config.imageModel, size: config.size, count: config.canvasImageCountV2 } : {};
  const node = makeNode(type, pastedNodeId(type, now, 0), centre, metadata);
  node.position = { x: centre.x - node.width / 2, y: centre.y - node.height / 2 };
  return node;
}
