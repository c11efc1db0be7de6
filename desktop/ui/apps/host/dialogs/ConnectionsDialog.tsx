import { useState } from 'react';
import { Dialog } from 'radix-ui';
import { useQuery } from '@tanstack/react-query';
import { api, markStale, queries } from '../../../shell/api';
import { dialogs, useUiStore } from '../../../shell/state';
import { newConnection, platformFace, PLATFORMS, statusLabel } from './connectionFacts';

interface Connection {
  id?: unknown;
  platform?: string;
  name?: string;
  status?: string;
}

const refresh = () => void markStale('connections');

function AddForm() {
  const [platform, setPlatform] = useState(PLATFORMS[0].id);
  const [name, setName] = useState('');
  const [credential, setCredential] = useState('');
  const [busy, setBusy] = useState(false);
  const submit = async () => {
    if (!name.trim() || busy) return;
    setBusy(true);
    try {
      await api.createConnection(newConnection(platform, name, credential));
      setName('');
      refresh();
    } catch {
      await dialogs.alert('绑定失败', '请检查后端服务与登录状态。');
    } finally {
      // the credential never stays in the form
      setCredential('');
      setBusy(false);
    }
  };
  const field = 'rounded-md border border-input bg-background px-2 py-1 text-sm';
  return (
    <div className="flex flex-col gap-2 border-t border-border pt-3">
      <div className="flex gap-2">
        <select className={field} value={platform} onChange={(event) => setPlatform(event.target.value)}>
          {PLATFORMS.map((entry) => (
            <option key={entry.id} value={entry.id}>{`${entry.emoji} ${entry.label}`}</option>
          ))}
        </select>
        <input className={`${field} flex-1`} value={name} placeholder="账号显示名，如「主号 @xxx」" onChange={(event) => setName(event.target.value)} />
      </div>
      <input
        className={field}
        type="password"
        autoComplete="off"
        value={credential}
        placeholder="凭证（token / cookie，临时手动绑定用；接入连接器后走 OAuth 授权）"
        onChange={(event) => setCredential(event.target.value)}
      />
      <button type="button" disabled={!name.trim() || busy} className="self-end rounded-md bg-primary px-3 py-1 text-sm text-primary-foreground disabled:opacity-60" onClick={() => void submit()}>
        添加
      </button>
    </div>
  );
}

function ConnectionRow({ connection }: { connection: Connection }) {
  const face = platformFace(String(connection.platform ?? ''));
  const name = String(connection.name ?? '');
  const unbind = async () => {
    const yes = await dialogs.confirm(`解绑「${name}」？`, {
      message: '该账号的凭证将被删除，使用该号的助手将无法继续操作。',
      confirmLabel: '解绑',
      danger: true,
    });
    if (!yes) return;
    await Promise.resolve(api.deleteConnection(String(connection.id))).catch(() => undefined);
    refresh();
  };
  return (
    <li className="flex items-center justify-between gap-2 rounded-md border border-border px-3 py-2 text-sm">
      <span className="min-w-0 truncate">{`${face.emoji} ${face.label} · ${name}`}</span>
      <span className="flex shrink-0 items-center gap-2">
        <span className="text-xs text-muted-foreground">{statusLabel(connection.status)}</span>
        <button type="button" className="rounded-md border border-border px-2 py-0.5 text-xs hover:bg-accent" onClick={() => void unbind()}>
          解绑
        </button>
      </span>
    </li>
  );
}

/** "账号管理": every platform account of the user. Other areas open it through the UI store. */
export default function ConnectionsDialog() {
  const open = useUiStore((state) => state.connectionsOpen);
  const setOpen = useUiStore((state) => state.setConnectionsOpen);
  const listed = useQuery({ ...queries.connections(), enabled: open });
  const connections = Array.isArray(listed.data) ? (listed.data as Connection[]) : [];
  return (
    <Dialog.Root open={open} onOpenChange={setOpen}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content className="fixed left-1/2 top-1/2 z-50 flex w-[520px] max-w-[95vw] -translate-x-1/2 -translate-y-1/2 flex-col gap-3 rounded-lg border border-border bg-background p-5 text-foreground shadow-lg">
          <Dialog.Title className="text-base font-semibold">账号管理</Dialog.Title>
          <Dialog.Description className="sr-only">账号管理</Dialog.Description>
          {connections.length === 0 ? (
            <p className="text-sm text-muted-foreground">还没有绑定任何账号</p>
          ) : (
            <ul className="flex max-h-[50vh] flex-col gap-2 overflow-y-auto">
              {connections.map((connection) => (
                <ConnectionRow key={String(connection.id)} connection={connection} />
              ))}
            </ul>
          )}
          <AddForm />
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
