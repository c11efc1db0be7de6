import { dialogs } from '../../../shell/state';
import { editCanvas } from '../state/canvasEdits';
import { cancelTasksFrom } from './taskRegistry';

/** "停止": asks first; loading nodes go back to idle with no error, finished pictures stay. */
export async function stopNode(canvasId: string, nodeId: string): Promise<void> {
  const ok = await dialogs.confirm('停止生成？', { message: '当前生成请求会被中断，已经生成完成的内容会保留。', confirmLabel: '停止', cancelLabel: '继续生成' });
  if (!ok) return;
  cancelTasksFrom(nodeId);
  editCanvas(canvasId, (latest) => {
    const downstream = new Set(latest.connections.filter((c) => c.fromNodeId === nodeId).map((c) => c.toNodeId));
    return {
      nodes: latest.nodes.map((n) =>
        (n.id === nodeId || downstream.has(n.id)) && n.metadata.status === 'loading' ? { ...n, metadata: { ...n.metadata, status: 'idle' as const } } : n,
      ),
    };
  });
}
