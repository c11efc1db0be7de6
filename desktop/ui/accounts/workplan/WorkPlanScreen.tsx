import { useCallback, useEffect, useRef, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { queries } from '../../shell/api';
import { appIdOf, isWorkPlanApp, type InstalledApp } from '../../shell/layout/tabs';
import { useUiStore } from '../../shell/state';
import { QrImage } from '../../shared/QrImage';
import { AppHostView } from '../../apps';
import { BindCodeCells } from './BindCodeCells';
import { emptyCells, isFull } from './bindCode';
import { pollLogin, POLL_FAILED_TEXT, QR_FAILED_TEXT, startLogin, type LoginResult, type LoginSession } from './wecomLogin';

const POLL_MS = 2000;
const NO_APP_TEXT = 'riri应用未就绪，请稍后重试。';
const EXPIRED_TEXT = '二维码已过期，请重新生成。';

const messageOf = (error: unknown, fallback: string) => (error instanceof Error && error.message ? error.message : fallback);

function useLoginPolling(appId: string | null, session: LoginSession | null, onOk: (result: LoginResult) => void, onFail: (message: string) => void) {
  const running = useRef(false);
  useEffect(() => {
    if (!appId || !session) return;
    let final = false;
    const timer = window.setInterval(() => {
      if (running.current || final) return;
      running.current = true;
      pollLogin(appId, session.ticket)
        .then((outcome) => {
          if (final) return;
          if (outcome.kind === 'ok') {
            final = true;
            onOk(outcome.result);
          } else if (outcome.kind === 'expired') {
            final = true;
            onFail(EXPIRED_TEXT);
          }
        })
        .catch((error) => {
          if (final) return;
          final = true;
          onFail(messageOf(error, POLL_FAILED_TEXT));
        })
        .finally(() => {
          running.current = false;
        });
    }, POLL_MS);
    return () => {
      final = true;
      clearInterval(timer);
    };
  }, [appId, session, onOk, onFail]);
}

function BindForm({ apps, initialError, onSession }: { apps: InstalledApp[]; initialError: string; onSession(appId: string, session: LoginSession): void }) {
  const [cells, setCells] = useState(emptyCells);
  const [error, setError] = useState(initialError);
  const [busy, setBusy] = useState(false);
  const submit = async () => {
    if (!isFull(cells) || busy) return;
    const app = apps.find(isWorkPlanApp);
    if (!app) return setError(NO_APP_TEXT);
    setBusy(true);
    try {
      const appId = appIdOf(app);
      onSession(appId, await startLogin(appId, cells.join('')));
    } catch (failure) {
      setError(messageOf(failure, QR_FAILED_TEXT));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="flex flex-col items-center gap-4" data-testid="workplan-bind">
      <h1 className="text-xl font-semibold">绑定dizi</h1>
      <p className="text-sm text-muted-foreground">输入dizi管理员分发的 8 位绑定码,把当前账号接入团队协作。</p>
      <BindCodeCells
        cells={cells}
        onChange={(next) => {
          setCells(next);
          setError('');
        }}
        onSubmit={() => void submit()}
      />
      {error && <p className="text-sm text-destructive">{error}</p>}
      <button
        type="button"
        disabled={!isFull(cells) || busy}
        className="rounded-lg bg-primary px-6 py-2 text-sm font-medium text-primary-foreground disabled:opacity-60"
        onClick={() => void submit()}
      >
        {busy ? '生成二维码…' : '绑定团队'}
      </button>
      <p className="text-xs text-muted-foreground">没有绑定码?请联系你的dizi管理员获取。</p>
    </div>
  );
}

function QrView({ session, onRestart }: { session: LoginSession; onRestart(): void }) {
  return (
    <div className="flex flex-col items-center gap-3" data-testid="workplan-qr">
      <h1 className="text-xl font-semibold">请使用企业微信扫码</h1>
      <p className="text-sm text-muted-foreground">扫码授权后将自动进入riri。</p>
      <QrImage text={session.authorize_url} size={208} label="企业微信授权二维码" />
      <p className="text-sm text-muted-foreground">正在等待扫码…</p>
      <button type="button" className="rounded-md border border-border px-4 py-1 text-sm hover:bg-accent" onClick={onRestart}>
        重新输入绑定码
      </button>
    </div>
  );
}

/** The work-plan tab: the team app once joined, else the bind code and the WeCom scan. */
export default function WorkPlanScreen() {
  const installed = useQuery(queries.installedApps());
  const apps = (Array.isArray(installed.data) ? installed.data : []) as InstalledApp[];
  const workplanAppId = useUiStore((state) => state.workplanAppId);
  const [attempt, setAttempt] = useState(0);
  const [login, setLogin] = useState<{ appId: string; session: LoginSession } | null>(null);
  const [result, setResult] = useState<LoginResult | null>(null);
  const [failure, setFailure] = useState('');

  const restart = useCallback(() => {
    setLogin(null);
    setResult(null);
    setFailure('');
    setAttempt((count) => count + 1);
  }, []);

  // the app cleared the stored id: start the form over
  useEffect(() => {
    if (!workplanAppId && result) restart();
  }, [workplanAppId, result, restart]);

  const onOk = useCallback(
    (loginResult: LoginResult) => {
      if (!login) return;
      useUiStore.getState().setWorkplanAppId(login.appId);
      setResult(loginResult);
    },
    [login],
  );
  const onFail = useCallback((message: string) => {
    setLogin(null);
    setFailure(message);
  }, []);
  useLoginPolling(login?.appId ?? null, result ? null : (login?.session ?? null), onOk, onFail);

  const installedWorkPlan = apps.some((app) => isWorkPlanApp(app) && appIdOf(app) === workplanAppId);
  if (workplanAppId && (result || installedWorkPlan)) {
    const entryParams = result ? { token: result.token, enterprise_id: result.enterprise_id } : null;
    return <AppHostView appId={workplanAppId} entryParams={entryParams} showHeader={false} />;
  }
  return (
    <div className="flex h-full items-center justify-center p-6">
      {login ? (
        <QrView session={login.session} onRestart={restart} />
      ) : (
        <BindForm key={attempt} apps={apps} initialError={failure} onSession={(appId, session) => setLogin({ appId, session })} />
      )}
    </div>
  );
}
