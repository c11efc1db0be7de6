import { useEffect, useState } from 'react';
import { changes } from '../../../shell/api';
import { notices } from '../../../shell/state';
import type { PlanOverview } from '../../model/planOverview';
import { taskTitle } from '../../model/record';

/** The device's error text without a leading status number. */
export function deletionError(error: unknown): string {
  const text = String((error as Error)?.message ?? '').replace(/^\s*\d{3}\s*/, '').trim();
  return text || '批量删除失败，请稍后重试';
}

export function BatchDelete({ plans, onClose, onDeleted }: { plans: PlanOverview[]; onClose(): void; onDeleted(): void }) {
  const [running, setRunning] = useState(false);
  const [error, setError] = useState('');
  const cancel = () => !running && onClose();
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && cancel();
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });
  const confirm = async () => {
    setRunning(true);
    setError('');
    try {
      const result = (await changes.deleteTasks(plans.map((plan) => plan.root.id))) as { ids?: unknown } | null;
      const count = Array.isArray(result?.ids) ? result.ids.length : 0;
      notices.success('批量删除成功', `已删除 ${count} 个顶级任务。`);
      onDeleted();
    } catch (failure) {
      const text = deletionError(failure);
      setError(text);
      notices.error('批量删除失败', text);
    } finally {
      setRunning(false);
    }
  };
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40" onPointerDown={(event) => event.target === event.currentTarget && cancel()}>
      <div role="dialog" aria-label="批量删除任务" className="w-[28rem] max-w-[calc(100vw-2rem)] rounded-lg bg-popover p-5 text-popover-foreground shadow-xl">
        <h2 className="text-base font-semibold">批量删除任务</h2>
        <p className="mt-2 text-sm">{`确定删除已选中的 ${plans.length} 个顶级任务吗？每个顶级任务下的全部子任务也会一起删除，且操作不可恢复。`}</p>
        <div className="mt-3 text-xs text-muted-foreground">本次删除任务</div>
        <ol className="mt-1 max-h-40 list-decimal overflow-y-auto pl-5 text-sm">
          {plans.map((plan) => (
            <li key={plan.root.id}>{taskTitle(plan.root)}</li>
          ))}
        </ol>
        {error && <div className="mt-2 text-sm text-red-600 dark:text-red-400" data-testid="batch-delete-error">{error}</div>}
        <div className="mt-4 flex justify-end gap-2">
          <button type="button" className="rounded-md border border-border px-3 py-1" disabled={running} onClick={cancel}>
            取消
          </button>
          <button type="button" className="rounded-md bg-red-600 px-3 py-1 text-white disabled:opacity-60" disabled={running} onClick={confirm}>
            {running ? '删除中…' : '删除'}
          </button>
        </div>
      </div>
    </div>
  );
}
