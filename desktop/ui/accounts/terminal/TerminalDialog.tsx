import { type FormEvent, Suspense, lazy, useState } from 'react';
import { Dialog, Tabs } from 'radix-ui';
import { getHubToken } from '../../shell/session';
import { Button, PasswordField, TextField } from '../common/controls';
import { terminalSocketUrl } from './rescueApi';
import { RescueSettings } from './RescueSettings';

const TerminalPanel = lazy(() => import('./TerminalPanel'));

interface Props {
  open: boolean;
  onOpenChange(open: boolean): void;
  /** The device code filled in at first. */
  deviceId?: string;
  /** The owner may also manage the rescue password and cross-account help. */
  allowSettings?: boolean;
}

interface OpenTerminal {
  deviceId: string;
  socketUrl: string;
  password: string;
}

function ConnectForm({ initialDeviceId, onConnect }: { initialDeviceId: string; onConnect(terminal: OpenTerminal): void }) {
  const [deviceId, setDeviceId] = useState(initialDeviceId);
  const [password, setPassword] = useState('');
  const ready = !!deviceId.trim() && !!password;
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!ready) return;
    const id = deviceId.trim();
    onConnect({ deviceId: id, socketUrl: terminalSocketUrl(id, getHubToken()), password });
    // the terminal holds the password until it has signed in; the form keeps none
    setPassword('');
  };
  return (
    <form className="flex flex-col gap-3" onSubmit={submit}>
      <TextField label="设备代码" name="rescue-device" autoComplete="off" placeholder="dev_xxxxxxxx" value={deviceId} onChange={setDeviceId} />
      <PasswordField
        label="连接密码"
        name="rescue-password"
        autoComplete="off"
        placeholder="设备的固定连接密码"
        value={password}
        onChange={setPassword}
        shown={false}
      />
      <Button type="submit" disabled={!ready}>
        连接远程终端
      </Button>
      <p className="text-xs leading-5 text-muted-foreground">
        输入目标设备代码与连接密码即可打开远程终端。密码在设备本机校验,连接经中枢加密中继(设备在内网也可达)。
      </p>
    </form>
  );
}

/** Everything inside the dialog; it unmounts on close, so nothing typed outlives the dialog. */
function RemoteConnection({ deviceId, allowSettings }: { deviceId: string; allowSettings: boolean }) {
  const [terminal, setTerminal] = useState<OpenTerminal | null>(null);
  if (terminal) {
    return (
      <Suspense fallback={<p className="text-sm text-muted-foreground">连接中…</p>}>
        <TerminalPanel {...terminal} onLeave={() => setTerminal(null)} />
      </Suspense>
    );
  }
  const form = <ConnectForm initialDeviceId={deviceId} onConnect={setTerminal} />;
  if (!allowSettings) return form;
  const tabClass = 'px-3 pb-2 text-sm text-muted-foreground data-[state=active]:border-b-2 data-[state=active]:border-primary data-[state=active]:text-foreground';
  return (
    <Tabs.Root defaultValue="connect" className="flex flex-col gap-4">
      <Tabs.List className="flex border-b border-border">
        <Tabs.Trigger value="connect" className={tabClass}>
          连接
        </Tabs.Trigger>
        <Tabs.Trigger value="settings" className={tabClass}>
          远程设置
        </Tabs.Trigger>
      </Tabs.List>
      <Tabs.Content value="connect">{form}</Tabs.Content>
      <Tabs.Content value="settings">
        <RescueSettings deviceId={deviceId} />
      </Tabs.Content>
    </Tabs.Root>
  );
}

/** "远程连接": a rescue shell on a device through the hub, and its owner's settings. */
export function TerminalDialog({ open, onOpenChange, deviceId = '', allowSettings = false }: Props) {
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed left-1/2 top-1/2 z-50 flex max-h-[90vh] w-[min(480px,94vw)] has-[[data-terminal]]:w-[min(960px,94vw)] -translate-x-1/2 -translate-y-1/2 flex-col gap-4 overflow-auto rounded-xl border border-border bg-card p-6 text-card-foreground shadow-2xl"
        >
          <div className="flex items-center justify-between">
            <Dialog.Title className="text-lg font-semibold">远程连接</Dialog.Title>
            <Dialog.Close className="text-muted-foreground hover:text-foreground" aria-label="关闭">
              ✕
            </Dialog.Close>
          </div>
          <RemoteConnection deviceId={deviceId} allowSettings={allowSettings} />
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
