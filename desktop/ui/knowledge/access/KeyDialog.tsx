// Developer keys: list, create (the full key shows once, only here) and revoke. The created key
// lives only in this dialog's mutation state, which is reset on close.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { Dialog } from 'radix-ui';
import { X } from 'lucide-react';
import { useState } from 'react';
import { api } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import { VirtualList } from '../common/VirtualList';
import { failureMessage } from '../common/failure';
import { readList } from '../common/records';
import { Button, IconButton, localDateTime } from '../common/ui';
import { keyLabel, maskedKey } from './grantDraft';

interface KeyRecord {
  id: string;
  label?: string;
  prefix?: string;
  created_at?: string;
}

const KEYS = ['developer-keys'];

function CreatedKey({ secret }: { secret: string }) {
  return (
    <div className="rounded-md border border-amber-500/50 bg-amber-500/10 p-3" data-testid="created-key">
      <div className="text-sm font-medium">请立即复制并安全保存此 Key</div>
      <div className="text-xs text-muted-foreground">关闭该提示后，系统不会再次显示完整密钥。</div>
      <div className="mt-2 flex items-center gap-2">
        <code className="min-w-0 flex-1 select-all break-all rounded bg-background px-2 py-1 text-xs" data-testid="created-key-text">{secret}</code>
        <Button
          onClick={() =>
            navigator.clipboard.writeText(secret).catch(() => notices.error('复制失败', '无法访问剪贴板'))
          }
        >
          复制 Key
        </Button>
      </div>
    </div>
  );
}

export function KeyDialog({ onClose }: { onClose(): void }) {
  const client = useQueryClient();
  const [name, setName] = useState('');
  const [error, setError] = useState('');
  const keys = useQuery({ queryKey: KEYS, queryFn: async () => readList<KeyRecord>(await api.listDeveloperKeys(), 'keys', 'items'), retry: false, staleTime: 0 });
  const creation = useMutation({
    mutationFn: (label: string) => api.createDeveloperKey(label) as Promise<{ secret?: string }>,
    onSuccess: () => {
      setName('');
      setError('');
      void client.invalidateQueries({ queryKey: KEYS });
    },
    onError: (failure) => setError(failureMessage(failure, '创建 API Key 失败')),
  });

  async function revoke(key: KeyRecord) {
    const ok = await dialogs.confirm('撤销后，使用此 Key 的调用将立即失效。确定继续吗？', { danger: true, confirmLabel: '撤销' });
    if (!ok) return;
    try {
      await api.deleteDeveloperKey(key.id);
      await client.invalidateQueries({ queryKey: KEYS });
      setError('');
    } catch (failure) {
      setError(failureMessage(failure, '撤销 API Key 失败'));
    }
  }

  const close = () => {
    creation.reset();
    setName('');
    setError('');
    onClose();
  };

  const secret = creation.data?.secret;
  const list = keys.data ?? [];
  const readError = keys.error ? failureMessage(keys.error, '读取 API Key 失败') : '';
  return (
    <Dialog.Root open onOpenChange={(open) => !open && close()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content
          data-testid="key-dialog"
          className="fixed left-1/2 top-1/2 z-50 flex max-h-[85vh] w-[min(94vw,680px)] -translate-x-1/2 -translate-y-1/2 flex-col gap-4 rounded-[var(--radius)] border border-border bg-popover p-5 text-popover-foreground shadow-xl"
        >
          <div className="flex items-start justify-between">
            <div>
              <Dialog.Title className="text-base font-semibold">API KEY</Dialog.Title>
              <Dialog.Description className="text-xs text-muted-foreground">创建、复制并撤销当前账号的开发者密钥。</Dialog.Description>
            </div>
            <IconButton aria-label="关闭" onClick={close}>
              <X size={16} />
            </IconButton>
          </div>
          <div className="flex items-end gap-2">
            <label className="flex flex-1 flex-col gap-1 text-sm">
              <span className="text-muted-foreground">密钥名称</span>
              <input
                className="rounded-md border border-input bg-background px-3 py-1.5 text-sm outline-none focus:ring-2 focus:ring-ring"
                placeholder="例如：知识库集成"
                autoComplete="off"
                value={name}
                onChange={(e) => setName(e.target.value)}
              />
            </label>
            <Button tone="primary" disabled={creation.isPending} onClick={() => creation.mutate(keyLabel(name))}>
              {creation.isPending ? '正在创建…' : '创建新密钥'}
            </Button>
          </div>
          {secret && <CreatedKey secret={secret} />}
          {(error || readError) && <p className="text-sm text-destructive">{error || readError}</p>}
          <div className="flex min-h-0 flex-1 flex-col rounded-md border border-border">
            <div className="grid grid-cols-[minmax(0,1fr)_11rem_6rem] gap-2 border-b border-border px-3 py-2 text-xs text-muted-foreground">
              <span>Token</span>
              <span>创建于</span>
              <span>操作</span>
            </div>
            {keys.isPending ? (
              <p className="p-4 text-center text-sm text-muted-foreground">正在读取…</p>
            ) : list.length === 0 ? (
              <p className="p-4 text-center text-sm text-muted-foreground">还没有 API Key。创建一个密钥以开始调用 API。</p>
            ) : (
              <VirtualList
                items={list}
                rowHeight={56}
                className="max-h-72"
                keyOf={(key) => key.id}
                render={(key) => (
                  <div className="grid h-full grid-cols-[minmax(0,1fr)_11rem_6rem] items-center gap-2 border-b border-border px-3 text-sm" data-key={key.label}>
                    <div className="min-w-0">
                      <div className="truncate font-medium">{key.label}</div>
                      <div className="truncate text-xs text-muted-foreground">{`${maskedKey(key)}（完整 Key 仅在创建时显示）`}</div>
                    </div>
                    <span className="text-xs text-muted-foreground">{localDateTime(key.created_at)}</span>
                    <Button className="px-2 py-0.5 text-xs" title="撤销" aria-label={`撤销${key.label ?? ''}`} onClick={() => revoke(key)}>
                      撤销
                    </Button>
                  </div>
                )}
              />
            )}
          </div>
          <div className="flex justify-end">
            <Button tone="primary" onClick={close}>完成</Button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
