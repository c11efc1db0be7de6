import { useEffect, useRef, useState } from 'react';
import { Dialog } from 'radix-ui';
import { api, markStale } from '../../../shell/api';
import { QrImage } from '../../../shared/QrImage';
import { errorShape } from '../../errorShape';
import { settleBinding, useBindRequests, type BindRequest } from './bindRequests';
import { BIND_POLL_MS, boundConnection, isWebPayload, skeletonCompletion, type BindPhase } from './bindSession';

function useBindSession(request: BindRequest) {
  const [phase, setPhase] = useState<BindPhase>({ kind: 'starting' });
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    let timer = 0;
    const finish = async (connectionId: unknown) => {
      setPhase({ kind: 'confirmed' });
      void markStale('connections');
      const listed = await api.listConnections(request.platform, request.appId).catch(() => []);
      if (live.current) settleBinding({ connection: boundConnection(listed, connectionId, request.platform, request.name) });
    };
    const poll = (sessionId: string) => {
      timer = window.setTimeout(async () => {
        const reply = (await api.pollBind(sessionId).catch(() => null)) as { status?: string; connection_id?: unknown } | null;
        if (!live.current) return;
        if (reply?.status === 'confirmed') return void finish(reply.connection_id);
        if (reply?.status === 'expired') return setPhase({ kind: 'expired' });
        poll(sessionId);
      }, BIND_POLL_MS);
    };
    (api.startBind({ platform: request.platform, app_id: request.appId, name: request.name }) as Promise<{ session_id?: unknown; qr_payload?: unknown }>)
      .then((reply) => {
        if (!live.current) return;
        const sessionId = String(reply?.session_id ?? '');
        setPhase({ kind: 'pending', sessionId, qrPayload: String(reply?.qr_payload ?? '') });
        poll(sessionId);
      })
      .catch((error) => live.current && setPhase({ kind: 'error', message: errorShape(error).message }));
    return () => {
      live.current = false;
      clearTimeout(timer);
    };
  }, [request]);
  return phase;
}

function PendingBody({ phase }: { phase: Extract<BindPhase, { kind: 'pending' }> }) {
  const [completing, setCompleting] = useState(false);
  if (isWebPayload(phase.qrPayload)) {
    return (
      <div className="flex flex-col items-center gap-2 text-sm">
        <QrImage text={phase.qrPayload} size={200} label="绑定二维码" />
        <p>请用手机微信「扫一扫」扫码登录。</p>
        <p className="text-muted-foreground">扫码并在手机确认后，会自动完成绑定。</p>
        <p className="text-muted-foreground"> 等待扫码…</p>
      </div>
    );
  }
  const complete = () => {
    const { credentials, meta } = skeletonCompletion();
    setCompleting(true);
    void Promise.resolve(api.completeBind(phase.sessionId, credentials, meta))
      .catch(() => undefined)
      .finally(() => setCompleting(false));
  };
  return (
    <div className="flex flex-col gap-2 text-sm">
      <pre className="whitespace-pre-wrap break-all rounded-md bg-muted p-2 text-xs">{phase.qrPayload}</pre>
      <p>请用第三方应用扫码完成登录。</p>
      <p className="text-muted-foreground">真实扫码由应用的 MCP 驱动完成。</p>
      <button type="button" disabled={completing} className="self-start rounded-md border border-border px-3 py-1 hover:bg-accent" onClick={complete}>
        模拟扫码完成（骨架）
      </button>
    </div>
  );
}

function BindBody({ request }: { request: BindRequest }) {
  const phase = useBindSession(request);
  return (
    <div className="mt-3" data-testid="bind-dialog">
      {phase.kind === 'starting' && <p className="text-sm text-muted-foreground"> 正在创建绑定会话…</p>}
      {phase.kind === 'pending' && <PendingBody phase={phase} />}
      {phase.kind === 'confirmed' && <p className="text-sm text-primary">绑定成功，正在返回…</p>}
      {phase.kind === 'expired' && <p className="text-sm text-destructive">绑定会话已过期，请重试。</p>}
      {phase.kind === 'error' && <p className="text-sm text-destructive">{`绑定失败：${phase.message}`}</p>}
    </div>
  );
}

/** Shown while a framed app waits for `bindAccount`; closing it cancels the call. */
export function AccountBindDialog() {
  const request = useBindRequests((state) => state.request);
  return (
    <Dialog.Root open={request !== null} onOpenChange={(open) => !open && settleBinding(null)}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content className="fixed left-1/2 top-1/2 z-50 w-[380px] -translate-x-1/2 -translate-y-1/2 rounded-lg border border-border bg-background p-5 text-foreground shadow-lg">
          <Dialog.Title className="text-base font-semibold">{`扫码绑定 · ${request?.platform ?? ''}`}</Dialog.Title>
          <Dialog.Description className="sr-only">{`扫码绑定 · ${request?.platform ?? ''}`}</Dialog.Description>
          {request && <BindBody request={request} />}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
