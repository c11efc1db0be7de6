// The device's background services: state and versions, restarts, factory reset, and the way
// into the trace viewer.
import { useCallback, useEffect, useState } from 'react';
import { Activity, RefreshCw, RotateCcw } from 'lucide-react';
import { api } from '../../shell/api';
import { isSwitchOn, useBrandStore } from '../../shell/session';
import { dialogs } from '../../shell/state';
import { componentsOf, type UpdateCheck, type UpdateComponent } from '../about/updateModel';
import { ActionButton, Notice, SectionTitle, TONE_TEXT } from '../common';
import { messageOf } from '../messageOf';
import { TraceViewer } from '../traces/TraceViewer';
import { FactoryReset } from './FactoryReset';
import { MAIN_SERVICE, serviceVersions, stateLabel, type ServiceRecord } from './serviceLabels';

const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const replyMessage = (reply: unknown) => (reply as { message?: string } | null)?.message;

interface Loaded {
  services: ServiceRecord[];
  components: UpdateComponent[];
}

function useServices() {
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [error, setError] = useState('');
  const [loading, setLoading] = useState(false);
  const load = useCallback(async () => {
    setLoading(true);
    try {
      const [reply, check] = await Promise.all([
        api.systemServices() as Promise<{ services?: ServiceRecord[] }>,
        (api.systemUpdateCheck() as Promise<UpdateCheck>).catch(() => null),
      ]);
      setLoaded({ services: Array.isArray(reply?.services) ? reply.services : [], components: componentsOf(check) });
      setError('');
    } catch (failure) {
      setError(`获取服务状态失败：${messageOf(failure)}`);
    } finally {
      setLoading(false);
    }
  }, []);
  useEffect(() => {
    void load();
  }, [load]);
  return { loaded, error, loading, load };
}

export function ServicesSection() {
  const [tracing, setTracing] = useState(false);
  if (tracing) return <TraceViewer onBack={() => setTracing(false)} />;
  return <ServiceList onTraces={() => setTracing(true)} />;
}

function ServiceList({ onTraces }: { onTraces(): void }) {
  const operations = useBrandStore((state) => state.brand.operations);
  const canRestart = isSwitchOn(operations, 'allowServiceRestart');
  const canRestartAll = isSwitchOn(operations, 'allowRestartAll');
  const canReset = isSwitchOn(operations, 'allowFactoryReset');
  const { loaded, error, loading, load } = useServices();
  const [restarting, setRestarting] = useState<string[]>([]);
  const [restartingAll, setRestartingAll] = useState(false);
  const [message, setMessage] = useState('');

  const restart = async (service: ServiceRecord) => {
    if (restarting.includes(service.name)) return;
    const label = service.label || service.name;
    const main = service.name === MAIN_SERVICE;
    const ok = await dialogs.confirm('重启服务', {
      message: main ? `「${label}」是设备主服务，重启会短暂断开连接、稍后自动恢复。确认重启？` : `确认重启「${label}」？`,
      confirmLabel: '重启',
      danger: main,
    });
    if (!ok) return;
    setRestarting((list) => [...list, service.name]);
    try {
      setMessage(replyMessage(await api.systemServiceRestart(service.name)) || '已触发重启。');
      await wait(1500);
      await load();
    } catch (failure) {
      // Restarting the main service drops this very connection: that failure is the expected one.
      setMessage(main ? '主服务重启中，连接短暂中断，稍后自动恢复。' : `重启失败：${messageOf(failure)}`);
    } finally {
      setRestarting((list) => list.filter((name) => name !== service.name));
    }
  };

  const restartAll = async () => {
    if (restartingAll) return;
    const ok = await dialogs.confirm('全部重启', {
      message: '将依次重启本设备所有后台服务,主服务最后重启——连接会短暂中断、稍后自动恢复。确认全部重启？',
      confirmLabel: '全部重启',
      danger: true,
    });
    if (!ok) return;
    setRestartingAll(true);
    try {
      setMessage(replyMessage(await api.systemServicesRestartAll()) || '已触发全部重启,连接短暂中断,稍后自动恢复。');
      await wait(2000);
      await load();
    } catch {
      setMessage('全部重启已触发,主服务重启中,连接短暂中断,稍后自动恢复。');
    } finally {
      setRestartingAll(false);
    }
  };

  return (
    <div data-testid="services-section" className="flex flex-col gap-4">
      <div>
        <SectionTitle>系统服务</SectionTitle>
        <p className="text-sm text-muted-foreground">设备端（NAS）各后台服务与运行时依赖的状态，可单独重启的项会显示按钮。重启主服务会短暂断开连接、稍后自动恢复。</p>
        <div className="mt-3 flex flex-wrap gap-2">
          <ActionButton busy={loading} icon={<RefreshCw aria-hidden className="h-4 w-4" />} disabled={loading} onClick={() => void load()}>
            {' 刷新状态'}
          </ActionButton>
          <ActionButton icon={<Activity aria-hidden className="h-4 w-4" />} onClick={onTraces}>
            {' 查看链路'}
          </ActionButton>
          {canRestartAll && (
            <ActionButton busy={restartingAll} icon={<RotateCcw aria-hidden className="h-4 w-4" />} disabled={restartingAll} onClick={restartAll}>
              {' 全部重启'}
            </ActionButton>
          )}
        </div>
        {message && (
          <p className="mt-2 text-sm" data-testid="services-message" aria-live="polite">
            {message}
          </p>
        )}
      </div>
      {error && <Notice tone="error">{error}</Notice>}
      {loaded && !loaded.services.length && <p className="text-sm text-muted-foreground">未发现可管理的设备服务。</p>}
      {loaded && loaded.services.length > 0 && (
        <ul className="divide-y divide-border rounded-lg border border-border" data-testid="service-rows">
          {loaded.services.map((service) => (
            <ServiceRow
              key={service.name}
              service={service}
              components={loaded.components}
              canRestart={canRestart}
              busy={restarting.includes(service.name)}
              onRestart={() => void restart(service)}
            />
          ))}
        </ul>
      )}
      {canReset && <FactoryReset />}
    </div>
  );
}

function ServiceRow({ service, components, canRestart, busy, onRestart }: {
  service: ServiceRecord;
  components: UpdateComponent[];
  canRestart: boolean;
  busy: boolean;
  onRestart(): void;
}) {
  const state = stateLabel(service);
  const { current, latest } = serviceVersions(service, components);
  return (
    <li className="flex items-center justify-between gap-3 px-4 py-3" data-service={service.name}>
      <div className="min-w-0">
        <div className="flex items-center gap-2 font-medium">
          {service.label || service.name}
          {!service.restartable && (
            <span title="运行时依赖，不支持重启" className="rounded bg-muted px-1.5 text-xs font-normal text-muted-foreground">
              依赖
            </span>
          )}
        </div>
        <div className="text-xs text-muted-foreground">
          {service.name} · <span className={TONE_TEXT[state.tone]}>{state.text}</span>
          {current && <span className="ml-2">当前 {current}</span>}
          {latest && <span className="ml-2">最新 {latest}</span>}
        </div>
      </div>
      {canRestart &&
        (service.restartable ? (
          <ActionButton busy={busy} disabled={busy} icon={<RotateCcw aria-hidden className="h-4 w-4" />} onClick={onRestart}>
            {' 重启'}
          </ActionButton>
        ) : (
          <span className="text-xs text-muted-foreground">不可重启</span>
        ))}
    </li>
  );
}
