import { useCallback, useEffect, useState, useSyncExternalStore } from 'react';
import { Dialog } from 'radix-ui';
import { RefreshCw } from 'lucide-react';
import { api } from '../../shell/api';
import { type NetworkMode, connection, useSessionStore } from '../../shell/session';
import { dialogs } from '../../shell/state';
import { Button, ErrorBox } from '../common/controls';
import { failureText } from '../../shell/errors';
import { useOneAction } from '../common/useOneAction';
import { TerminalDialog } from '../terminal/TerminalDialog';
import { type ListedDevice, deviceLabel, isCurrentDevice, readDeviceList, withoutScheme } from './deviceFacts';

const NETWORK_CHOICES: Array<{ mode: NetworkMode; label: string; title: string }> = [
  { mode: 'lan', label: '内网直连', title: '内网直连(需与设备同一局域网)' },
  { mode: 'relay', label: '外网中继', title: '外网中继(经 Gateway 反向隧道)' },
];

const subscribe = (listener: () => void) => connection.subscribe(listener);
const useBase = () => useSyncExternalStore(subscribe, () => connection.getBase());

function DeviceRow({
  device,
  current,
  locked,
  onTerminal,
  onUnbind,
  onNetwork,
}: {
  device: ListedDevice;
  current: boolean;
  locked: boolean;
  onTerminal(): void;
  onUnbind(): void;
  onNetwork(mode: NetworkMode): void;
}) {
  const relay = current && connection.isRelay();
  return (
    <li className="flex flex-col gap-2 rounded-lg border border-border p-3 text-sm">
      <div className="flex items-center justify-between gap-2">
        <div className="flex min-w-0 items-center gap-2">
          <span className="truncate font-medium">{deviceLabel(device)}</span>
          {current && <span className="rounded bg-primary/10 px-1.5 text-xs text-link">当前</span>}
          <span className={`text-xs ${device.online ? 'text-link' : 'text-muted-foreground'}`}>{device.online ? '在线' : '离线'}</span>
        </div>
        <div className="flex shrink-0 gap-2">
          <Button tone="plain" disabled={locked} onClick={onTerminal}>
            远程终端
          </Button>
          <Button tone="plain" disabled={locked} onClick={onUnbind}>
            解绑
          </Button>
        </div>
      </div>
      <div className="text-xs text-muted-foreground">
        {relay ? (
          <>
            {withoutScheme(connection.getBase())} <span className="text-link">中继</span>
          </>
        ) : (
          withoutScheme(device.address)
        )}
        {device.tunnel && ' 远程可达'}
      </div>
      {current && (
        <div className="flex items-center gap-2 text-xs">
          <span className="text-muted-foreground">网络</span>
          {NETWORK_CHOICES.map((choice) => (
            <Button
              key={choice.mode}
              tone="plain"
              title={choice.title}
              aria-pressed={(choice.mode === 'relay') === relay}
              disabled={locked}
              className="aria-pressed:border-primary aria-pressed:text-link"
              onClick={() => onNetwork(choice.mode)}
            >
              {choice.label}
            </Button>
          ))}
        </div>
      )}
    </li>
  );
}

function DeviceManager() {
  const cloudUser = useSessionStore((state) => state.cloudUser);
  const user = useSessionStore((state) => state.user);
  const base = useBase();
  const [devices, setDevices] = useState<ListedDevice[] | null>(null);
  // the device id stays while the dialog closes, so nothing in it ever sees a blank one
  const [terminal, setTerminal] = useState({ open: false, deviceId: '' });
  const { busy, error, run } = useOneAction();
  const locked = busy !== '';

  const load = useCallback(async () => setDevices(readDeviceList(await api.myDevices())), []);
  const reload = useCallback(() => run('load', load, (failure) => failureText(failure, '获取设备列表失败')), [run, load]);
  useEffect(() => {
    void reload();
  }, [reload]);

  const switchNetwork = (mode: NetworkMode) =>
    void run(
      'network',
      async () => {
        await useSessionStore.getState().setNetworkMode(mode);
        await load();
      },
      (failure) => failureText(failure, '网络切换失败'),
    );

  const unbind = async (device: ListedDevice, current: boolean) => {
    const confirmed = await dialogs.confirm(`解绑「${deviceLabel(device)}」?`, {
      message: '解绑后该设备将从你的账号移除,需重新用绑定码绑定。',
      confirmLabel: '解绑',
      danger: true,
    });
    if (!confirmed) return;
    await run(
      'unbind',
      async () => {
        await api.unbindDevice(device.device_id);
        // without its device the session has nothing to stand on
        if (current) await useSessionStore.getState().logout();
        else await load();
      },
      (failure) => failureText(failure, '解绑失败'),
    );
  };

  const accountName = cloudUser?.username || user?.display_name || user?.username || '—';
  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-start justify-between gap-4">
        <div>
          <Dialog.Title className="text-lg font-semibold">设备管理</Dialog.Title>
          <p className="text-sm text-muted-foreground">云账号 {accountName}</p>
        </div>
        <div className="flex items-center gap-2">
          <Button tone="plain" aria-label="刷新" disabled={locked} onClick={() => void reload()}>
            <RefreshCw size={14} />
          </Button>
          <Dialog.Close className="text-muted-foreground hover:text-foreground" aria-label="关闭">
            ✕
          </Dialog.Close>
        </div>
      </div>
      {devices === null && busy === 'load' && <p className="text-sm text-muted-foreground"> 加载中…</p>}
      {devices?.length === 0 && <p className="text-sm text-muted-foreground">暂无已绑定设备。</p>}
      {devices && devices.length > 0 && (
        <>
          <ul className="flex flex-col gap-2">
            {devices.map((device) => {
              const current = isCurrentDevice(device, base);
              return (
                <DeviceRow
                  key={device.device_id}
                  device={device}
                  current={current}
                  locked={locked}
                  onTerminal={() => setTerminal({ open: true, deviceId: device.device_id })}
                  onUnbind={() => void unbind(device, current)}
                  onNetwork={switchNetwork}
                />
              );
            })}
          </ul>
          <p className="text-xs text-muted-foreground">本机已直连该设备,归属已绑定到当前账号。</p>
        </>
      )}
      <ErrorBox text={error} />
      <TerminalDialog
        open={terminal.open}
        onOpenChange={(open) => setTerminal((current) => ({ ...current, open }))}
        deviceId={terminal.deviceId}
        allowSettings
      />
    </div>
  );
}

/** "设备管理": the account's devices, network mode of the current one, unbinding and the rescue terminal. */
export function DeviceManagerDialog({ open, onOpenChange }: { open: boolean; onOpenChange(open: boolean): void }) {
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed left-1/2 top-1/2 z-50 max-h-[85vh] w-[min(640px,94vw)] -translate-x-1/2 -translate-y-1/2 overflow-auto rounded-xl border border-border bg-card p-6 text-card-foreground shadow-2xl"
        >
          <DeviceManager />
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
