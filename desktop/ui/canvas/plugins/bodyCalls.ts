// What a body frame may change of its own node: metadata merged, and its title and size. Never
// its id, type or place among the others.
import type { CanvasNode } from '../documents/types';

const isObject = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value);
const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value) && value > 0;

/** The node after a frame's `updateMetadata` / `updateNode`, or null when the call changes nothing it may. */
export function applyBodyCall(node: CanvasNode, method: string, args: readonly unknown[]): CanvasNode | null {
  const patch = args[0];
  if (!isObject(patch)) return null;
  if (method === 'updateMetadata') return { ...node, metadata: { ...node.metadata, ...patch } };
  if (method !== 'updateNode') return null;
  return {
    ...node,
    ...(typeof patch.title === 'string' ? { title: patch.title } : {}),
    ...(finite(patch.width) ? { width: patch.width } : {}),
    ...(finite(patch.height) ? { height: patch.height } : {}),
    metadata: isObject(patch.metadata) ? { ...node.metadata, ...patch.metadata } : node.metadata,
  };
}
