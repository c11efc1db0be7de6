import { useCallback, useEffect, useState } from 'react';
import { Dialog } from 'radix-ui';
import { api } from '../../../shell/api';

interface Status {
  v2?: boolean;
  state?: string;
  version?: string;
  port?: number | string;
  health?: string;
}

const STATE_COLORS: Record<string, string> = {
  running: 'text-green-600 dark:text-green-400',
  installing: 'text-amber-600 dark:text-amber-400',
  failed: 'text-destructive',
  stopped: 'text-muted-foreground',
};

function useMonitor(appId: string) {
  const [view, setView] = useState<{ status: Status | null; logs: string; loading: boolean }>({ status: null, logs: '', loading: true });
  const refresh = useCallback(() => {
    setView((shown) => ({ ...shown, loading: true }));
    void Promise.all([
      (api.appStatus(appId) as Promise<Status>).catch(() => null),
      (api.appLogs(appId, 300) as Promise<{ logs?: unknown }>).then((reply) => (typeof reply?.logs === 'string' ? reply.logs : '')).catch(() => ''),
    ]).then(([status, logs]) => setView({ status, logs, loading: false }));
  }, [appId]);
  useEffect(refresh, [refresh]);
  return { ...view, refresh };
}

function MonitorBody({ appId }: { appId: string }) {
  const { status, logs, loading, refresh } = useMonitor(appId);
  return (
    <div className="mt-3 flex flex-col gap-3 text-sm">
      <button type="button" disabled={loading} className="self-end rounded-md border border-border px-3 py-1 hover:bg-accent" onClick={refresh}>
        {' 刷新'}
      </button>
      {status?.v2 === false ? (
        <p className="text-muted-foreground">该应用不是设备端独立进程应用，无运行状态/日志。</p>
      ) : (
        <>
          <div className="flex flex-wrap gap-3">
            <span className={STATE_COLORS[status?.state ?? ''] ?? ''}>{status?.state || '—'}</span>
            {status?.version && <span>{`v${status.version}`}</span>}
            {status?.port !== undefined && status?.port !== null && <span>{`:${status.port}`}</span>}
            {status?.health && <span>{`health ${status.health}`}</span>}
          </div>
          <h3 className="font-medium">日志（journal，最近 300 行）</h3>
          <pre className="max-h-[50vh] overflow-auto whitespace-pre-wrap rounded-md bg-muted p-2 text-xs">{logs || '（无日志）'}</pre>
        </>
      )}
    </div>
  );
}

export function AppMonitorDialog({ appId, name, onClose }: { appId: string; name: string; onClose(): void }) {
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content className="fixed left-1/2 top-1/2 z-50 w-[640px] max-w-[95vw] -translate-x-1/2 -translate-y-1/2 rounded-lg border border-border bg-background p-5 text-foreground shadow-lg">
          <Dialog.Title className="text-base font-semibold">{`${name} · 监控`}</Dialog.Title>
          <Dialog.Description className="sr-only">{`${name} · 监控`}</Dialog.Description>
          <MonitorBody appId={appId} />
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
