// The update panel: a device check, the one-click update, the check's notices and components.
import { Download, RefreshCw } from 'lucide-react';
import { api } from '../../shell/api';
import { checkClientUpdate, installClientUpdate } from '../../shell/host';
import { dialogs } from '../../shell/state';
import { ActionButton, Notice, SectionTitle, TONE_TEXT } from '../common';
import { messageOf } from '../messageOf';
import { runOneClickUpdate, type UpdatePorts } from './oneClickUpdate';
import { checkNotices, componentServiceText, componentStateText, componentsOf, type UpdateCheck } from './updateModel';
import { updateView, useUpdateStore } from './updateStore';

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

const PORTS: UpdatePorts = {
  deviceCheck: () => api.systemUpdateCheck() as Promise<UpdateCheck>,
  deviceRun: () => api.systemUpdateRun() as ReturnType<UpdatePorts['deviceRun']>,
  deviceStatus: () => api.systemUpdateStatus() as ReturnType<UpdatePorts['deviceStatus']>,
  clientCheck: checkClientUpdate,
  clientInstall: installClientUpdate,
  confirm: (message) => dialogs.confirm('更新', { message, confirmLabel: '开始更新', danger: true }),
  sleep,
  now: () => Date.now(),
};

function ComponentTable({ check }: { check: UpdateCheck }) {
  const components = componentsOf(check);
  if (!components.length) return null;
  return (
    <table className="w-full text-left text-sm" data-testid="update-components">
      <thead className="text-muted-foreground">
        <tr>
          {['组件', '服务', '当前', '最新', '状态'].map((h) => (
            <th key={h} className="py-1 pr-3 font-medium">
              {h}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {components.map((c, i) => {
          const state = componentStateText(c);
          return (
            <tr key={c.id ?? i} className="border-t border-border">
              <td className="py-1 pr-3">{c.name || c.id}</td>
              <td className="py-1 pr-3">{componentServiceText(c)}</td>
              <td className="py-1 pr-3">{c.current || '—'}</td>
              <td className="py-1 pr-3">{c.available || '—'}</td>
              <td className={`py-1 pr-3 ${state.tone === 'warn' ? TONE_TEXT.amber : state.tone === 'update' ? 'text-primary' : ''}`}>{state.text}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

async function runCheck() {
  if (useUpdateStore.getState().checking) return;
  useUpdateStore.setState({ checking: true });
  try {
    updateView.check((await api.systemUpdateCheck()) as UpdateCheck);
  } catch (error) {
    updateView.status(`检查失败：${messageOf(error)}`);
  } finally {
    useUpdateStore.setState({ checking: false });
  }
}

/** One update at a time; a successful client install never settles, so the busy state stays. */
async function runUpdate() {
  if (useUpdateStore.getState().updating) return;
  useUpdateStore.setState({ updating: true });
  try {
    await runOneClickUpdate(PORTS, updateView);
  } finally {
    useUpdateStore.setState({ updating: false });
  }
}

export function UpdatePanel({ showButtons }: { showButtons: boolean }) {
  const { check, status, log, checking, updating } = useUpdateStore();
  return (
    <section className="rounded-lg border border-border bg-card p-5 text-card-foreground" data-testid="update-panel">
      <SectionTitle>检测更新</SectionTitle>
      <p className="text-sm text-muted-foreground">
        「一键更新」自动检查并更新设备组件（agent-runtime、ZuriduDera、远程服务及支持时的 DadIdiridu 原子 bundle）与客户端。默认先设备端、再客户端；客户端更新完成后会自动重启 App。
      </p>
      {showButtons && (
        <div className="mt-3 flex gap-2">
          <ActionButton busy={checking} icon={<RefreshCw aria-hidden className="h-4 w-4" />} disabled={checking || updating} onClick={runCheck}>
            {' 检查更新'}
          </ActionButton>
          <ActionButton busy={updating} variant="primary" icon={<Download aria-hidden className="h-4 w-4" />} disabled={updating} onClick={runUpdate}>
            {' 一键更新'}
          </ActionButton>
        </div>
      )}
      <div className="mt-3 flex flex-col gap-2">
        {status && (
          <p className="text-sm" data-testid="update-status" aria-live="polite">
            {status}
          </p>
        )}
        {check && checkNotices(check).map((n) => <Notice key={n.text} tone={n.tone}>{n.text}</Notice>)}
        {check && <ComponentTable check={check} />}
        {log && (
          <pre data-testid="update-log" className="max-h-[18rem] overflow-auto whitespace-pre-wrap rounded-md bg-muted p-2 text-xs">
            {log}
          </pre>
        )}
      </div>
    </section>
  );
}
