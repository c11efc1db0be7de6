import type { CanvasRecord, NodeMetadata } from './types';

export const INTERRUPTED_TEXT = '页面刷新后生成已中断，请重新生成。';

/** The grid style on load: "lines" is kept on the device but drawn as dots. */
export function withDotsGrid<T extends Partial<Pick<CanvasRecord, 'backgroundMode'>>>(record: T): T {
  return record.backgroundMode === 'lines' ? { ...record, backgroundMode: 'dots' } : record;
}

/** A node saved while generating: done when it has content, else failed with the interruption text. */
export function settleLoadingNode(metadata: NodeMetadata): NodeMetadata {
  if (metadata.status !== 'loading') return metadata;
  if (metadata.content) {
    const settled: NodeMetadata = { ...metadata, status: 'success' };
    delete settled.errorDetails;
    if (settled.runState === 'error') delete settled.runState;
    return settled;
  }
  return { ...metadata, status: 'error', errorDetails: INTERRUPTED_TEXT };
}

const isLegacyKey = (key: unknown): key is string => typeof key === 'string' && key.includes(':') && !key.startsWith('file:');

/**
 * Old store keys re-keyed to "file:<id>" where the index knows them. Gives the repaired canvas
 * and whether anything changed (then the canvas is saved).
 */
export async function rekeyLegacyKeys(
  canvas: CanvasRecord,
  fileIdFor: (key: string) => Promise<string | null>,
): Promise<{ canvas: CanvasRecord; changed: boolean }> {
  let changed = false;
  const rekey = async (key: string) => {
    if (!isLegacyKey(key)) return key;
    const id = await fileIdFor(key);
    if (!id) return key;
    changed = true;
    return `file:${id}`;
  };
  const nodes = [];
  for (const node of canvas.nodes) {
    const metadata = { ...node.metadata };
    if (typeof metadata.storageKey === 'string') metadata.storageKey = await rekey(metadata.storageKey);
    if (Array.isArray(metadata.refImageKeys)) {
      const keys = [];
      for (const key of metadata.refImageKeys) keys.push(await rekey(key));
      metadata.refImageKeys = keys;
    }
    nodes.push({ ...node, metadata });
  }
  return changed ? { canvas: { ...canvas, nodes }, changed } : { canvas, changed };
}

/** Step one of opening a canvas: every interrupted node settled. */
export function settleLoadingNodes(canvas: CanvasRecord): CanvasRecord {
  return { ...canvas, nodes: canvas.nodes.map((node) => ({ ...node, metadata: settleLoadingNode(node.metadata) })) };
}
