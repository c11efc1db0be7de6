import { type FormEvent, type ReactNode, useCallback, useEffect, useState } from 'react';
import { Link2, LogOut, RefreshCw, Server, Wifi } from 'lucide-react';
import { discoverLanDevices, isDesktop, type LanDevice } from '../../shell/host';
import { useSessionStore } from '../../shell/session';
import { Button, ErrorBox, TextField } from '../common/controls';
import { failureText } from '../../shell/errors';
import { bindCodeInput, bindCodeToSend } from '../common/inputRules';
import { useOneAction } from '../common/useOneAction';
import { LAN_MARK_TEXT, deviceLabel, lanMark, withoutScheme } from './deviceFacts';

export const TAKEN_TEXT = '该设备已被其他账号绑定';
export const NO_BIND_CODE_TEXT = '该设备未提供绑定码';

function useLanScan() {
  const [found, setFound] = useState<LanDevice[]>([]);
  const [scanning, setScanning] = useState(false);
  const scan = useCallback(async () => {
    setScanning(true);
    try {
      setFound(await discoverLanDevices());
    } finally {
      setScanning(false);
    }
  }, []);
  return { found, scanning, scan };
}

const Section = ({ title, aside, children }: { title: string; aside?: ReactNode; children: ReactNode }) => (
  <section className="flex flex-col gap-2">
    <div className="flex items-center justify-between">
      <h2 className="text-sm font-medium">{title}</h2>
      {aside}
    </div>
    {children}
  </section>
);

const rowClass =
  'flex w-full items-center justify-between gap-3 rounded-lg border border-border bg-background px-3 py-2 text-left text-sm hover:bg-accent disabled:cursor-not-allowed disabled:opacity-60';

/** After cloud sign-in: choose a LAN device, a bound device, bind with a code or type an address. */
export function DeviceSelectScreen() {
  const cloudUser = useSessionStore((state) => state.cloudUser);
  const devices = useSessionStore((state) => state.devices);
  const session = useSessionStore.getState;
  const desktop = isDesktop();
  const lan = useLanScan();
  const { busy, error, setError, run } = useOneAction();
  const [bindCode, setBindCode] = useState('');
  const [address, setAddress] = useState('');
  const addressed = devices.filter((device) => device.address);
  const locked = busy !== '';

  useEffect(() => {
    if (desktop) void lan.scan();
  }, [desktop, lan.scan]);

  function chooseLan(device: LanDevice) {
    void run(
      'lan',
      async () => {
        const mark = lanMark(device, cloudUser?.id);
        // the session sends credentials to this address only when the cloud list names the device there
        if (mark === 'own') return session().connectDevice({ device_id: device.device_id, address: device.address, name: device.name, tunnel: true });
        if (mark === 'taken') throw new Error(TAKEN_TEXT);
        if (!device.bind_code) throw new Error(NO_BIND_CODE_TEXT);
        return session().bindDevice(bindCodeToSend(device.bind_code));
      },
      (failure) => failureText(failure, '操作失败'),
    );
  }

  const submitBind = (event: FormEvent) => {
    event.preventDefault();
    const code = bindCodeToSend(bindCode);
    if (code) void run('bind', () => session().bindDevice(code), (failure) => failureText(failure, '绑定失败'));
  };
  const submitAddress = (event: FormEvent) => {
    event.preventDefault();
    if (address.trim()) void run('address', () => session().connectByAddress(address), (failure) => failureText(failure, '连接设备失败'));
  };

  return (
    <div data-slot="device-selection" className="flex min-h-0 flex-1 items-center justify-center overflow-auto bg-background p-6">
      <main className="flex w-full max-w-lg flex-col gap-5 rounded-2xl border border-border bg-card p-8 text-card-foreground shadow-xl">
        <header>
          <h1 className="text-2xl font-semibold">选择设备</h1>
          <p className="mt-1 text-sm text-muted-foreground">
            {cloudUser?.username ? `云账号 ${cloudUser.username} · ` : ''}连接或绑定你的设备
          </p>
        </header>

        {desktop && (
          <Section
            title="局域网设备"
            aside={
              <Button tone="link" disabled={locked || lan.scanning} onClick={() => void lan.scan()}>
                <RefreshCw size={14} /> 重新扫描
              </Button>
            }
          >
            {lan.found.length === 0 && (
              <p className="text-sm text-muted-foreground">{lan.scanning ? ' 扫描局域网中…' : '未发现局域网设备,可在下方手动输入绑定码'}</p>
            )}
            {lan.found.map((device) => {
              const mark = lanMark(device, cloudUser?.id);
              return (
                <button key={device.device_id || device.address} type="button" className={rowClass} disabled={locked || mark === 'taken'} onClick={() => chooseLan(device)}>
                  <span className="flex items-center gap-2">
                    <Wifi size={16} className="text-muted-foreground" />
                    <span>
                      <span className="block text-foreground">{deviceLabel(device)}</span>
                      <span className="block text-xs text-muted-foreground">{withoutScheme(device.address)}</span>
                    </span>
                  </span>
                  <span className="text-xs text-muted-foreground">{LAN_MARK_TEXT[mark]}</span>
                </button>
              );
            })}
          </Section>
        )}

        {addressed.length > 0 && (
          <Section
            title="我的设备"
            aside={
              <Button
                tone="link"
                disabled={locked}
                onClick={() => void run('refresh', () => session().refreshDevices(), (failure) => failureText(failure, '刷新设备状态失败'))}
              >
                <RefreshCw size={14} /> 刷新状态
              </Button>
            }
          >
            {addressed.map((device) => (
              <button
                key={device.device_id}
                type="button"
                className={rowClass}
                disabled={locked}
                onClick={() => void run('connect', () => session().connectDevice(device), (failure) => failureText(failure, '连接设备失败'))}
              >
                <span className="flex items-center gap-2">
                  <Server size={16} className="text-muted-foreground" />
                  <span>
                    <span className="block text-foreground">{deviceLabel(device)}</span>
                    <span className="block text-xs text-muted-foreground">{withoutScheme(device.address)}</span>
                  </span>
                </span>
                <span className={`text-xs ${device.online ? 'text-emerald-700 dark:text-emerald-400' : 'text-muted-foreground'}`}>{device.online ? '在线' : '离线'}</span>
              </button>
            ))}
          </Section>
        )}

        <form className="flex flex-col gap-2" onSubmit={submitBind}>
          <TextField
            label={addressed.length ? '绑定码' : '绑定码(在设备屏幕/说明上获取)'}
            name="bind-code"
            autoComplete="off"
            autoFocus={!addressed.length}
            placeholder="输入绑定码"
            icon={<Link2 size={16} />}
            value={bindCode}
            onChange={(text) => setBindCode(bindCodeInput(text))}
          />
          <Button type="submit" disabled={locked || !bindCode.trim()}>
            {busy === 'bind' ? '绑定中…' : '绑定设备'}
          </Button>
        </form>

        <form className="flex flex-col gap-2" onSubmit={submitAddress}>
          <TextField
            label="或手动输入设备地址(局域网扫不到时)"
            name="device-address"
            autoComplete="off"
            placeholder="例如 192.168.1.20:8080"
            value={address}
            onChange={setAddress}
          />
          <Button type="submit" tone="plain" disabled={locked || !address.trim()}>
            {busy === 'address' ? '连接中…' : '连接该地址设备'}
          </Button>
        </form>

        <ErrorBox text={error} />

        <div className="flex items-center justify-between border-t border-border pt-4">
          <Button
            tone="link"
            disabled={locked}
            onClick={() => {
              setError('');
              session().backToCloudLogin();
            }}
          >
            <LogOut size={14} /> 退出云账号
          </Button>
        </div>
        <p className="text-xs leading-5 text-muted-foreground">首个绑定者将成为该设备的超级管理员;设备归属由云端校验,防止被他人抢绑。</p>
      </main>
    </div>
  );
}
