// The header's "运行工作流"/"停止运行" button and the "运行工作流？" confirmation.
import { useEffect } from 'react';
import { Dialog } from 'radix-ui';
import { Play, Square } from 'lucide-react';
import { cancelRequest, leaveCanvas, requestRun, resumeDeviceRun, runPendingInPage, runPendingOnDevice, stopRun, useWorkflowStore } from './runController';

export function RunButton({ canvasId, readOnly }: { canvasId: string; readOnly: boolean }) {
  const active = useWorkflowStore((s) => s.active?.canvasId === canvasId);
  useEffect(() => {
    if (!readOnly) void resumeDeviceRun(canvasId);
    return leaveCanvas;
  }, [canvasId, readOnly]);
  return (
    <>
      {active ? (
        <button type="button" className="flex items-center gap-1 rounded-md border border-[var(--ic-node-border)] px-2 py-1 text-sm" onClick={() => void stopRun()}>
          <Square size={14} />
          停止运行
        </button>
      ) : (
        <button type="button" disabled={readOnly} className="flex items-center gap-1 rounded-md bg-[var(--ic-primary)] px-2 py-1 text-sm text-white disabled:opacity-50" onClick={() => requestRun(canvasId)}>
          <Play size={14} />
          运行工作流
        </button>
      )}
      <RunDialog />
    </>
  );
}

function RunDialog() {
  const pending = useWorkflowStore((s) => s.pending);
  if (!pending) return null;
  return (
    <Dialog.Root open onOpenChange={(open) => !open && cancelRequest()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-black/40" />
        <Dialog.Content data-testid="run-dialog" className="fixed left-1/2 top-1/2 z-[81] flex w-[min(92vw,480px)] -translate-x-1/2 -translate-y-1/2 flex-col gap-3 rounded-lg border border-border bg-background p-5 text-foreground shadow-2xl">
          <Dialog.Title className="text-base font-semibold">运行工作流？</Dialog.Title>
          <Dialog.Description className="text-sm text-muted-foreground">将按顺序实际调用生成接口并计费(视频按时长计秒);失败会停在断点,已完成的镜头不会重复扣费。</Dialog.Description>
          <ul data-testid="run-cost" className="list-disc pl-5 text-sm">
            {pending.lines.map((line) => (
              <li key={line}>{line}</li>
            ))}
          </ul>
          <div className="flex justify-end gap-2">
            <button type="button" className="rounded-md border border-border px-3 py-1.5 text-sm" onClick={cancelRequest}>
              取消
            </button>
            <button type="button" title="在本客户端前台跑,切画布或关闭客户端会中断;想盯着实时进度时用" className="rounded-md border border-border px-3 py-1.5 text-sm" onClick={() => void runPendingInPage()}>
              前台快跑
            </button>
            <button type="button" title="提交设备端后台执行:切画布、切视图、关闭客户端都不中断,完成后产物自动回填画布(推荐)" className="rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground" onClick={() => void runPendingOnDevice()}>
              开始运行
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
