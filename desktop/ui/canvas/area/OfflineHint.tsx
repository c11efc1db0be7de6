import { useCanvasStore } from '../documents/canvasStore';

/** Shown while the store holds the read-only cached copy. */
export function OfflineHint() {
  const offline = useCanvasStore((state) => state.source === 'cache');
  if (!offline) return null;
  return (
    <div data-testid="canvas-offline-hint" role="status" className="border-b border-amber-500/40 bg-amber-500/15 px-4 py-2 text-sm text-amber-800 dark:text-amber-300">
      设备不可达，当前为离线只读副本，修改不会保存
    </div>
  );
}
