import type { CanvasConnection, CanvasNode } from '../../documents/types';

/** The first config node reached backwards along incoming connections. */
export function upstreamConfig(nodes: readonly CanvasNode[], connections: readonly CanvasConnection[], nodeId: string): CanvasNode | undefined {
  const byId = new Map(nodes.map((n) => [n.id, n]));
  const seen = new Set<string>();
  const queue = [nodeId];
  while (queue.length > 0) {
    const id = queue.shift()!;
    for (const c of connections) {
      if (c.toNodeId !== id || seen.has(c.fromNodeId)) continue;
      seen.add(c.fromNodeId);
      const from = byId.get(c.fromNodeId);
      if (from?.type === 'config') return from;
      queue.push(c.fromNodeId);
    }
  }
  return undefined;
}

