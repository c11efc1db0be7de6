import { editCanvas } from '../state/canvasEdits';
import { placeholderPlan } from './placeholders';

/** Brings a config node's automatic outputs in line with its mode and count. */
export function syncPlaceholders(canvasId: string, configId: string): void {
  const now = Date.now();
  editCanvas(canvasId, (record) => {
    const config = record.nodes.find((n) => n.id === configId);
    if (!config) return null;
    const plan = placeholderPlan(config, record.nodes, record.connections, (i) => `${config.id}-out-${now}-${i}`);
    if (plan.remove.length === 0 && plan.add.length === 0) return null;
    const gone = new Set(plan.remove);
    return {
      nodes: [...record.nodes.filter((n) => !gone.has(n.id)), ...plan.add],
      connections: [...record.connections.filter((c) => !gone.has(c.fromNodeId) && !gone.has(c.toNodeId)), ...plan.connections],
    };
  });
}
