import { Dialog } from 'radix-ui';
import { useState } from 'react';
import { Button } from '../common/ui';

export function NewLibraryDialog({ onCreate, onClose }: { onCreate(name: string, description: string): void; onClose(): void }) {
  const [name, setName] = useState('');
  const [description, setDescription] = useState('');
  const submit = () => name.trim() && onCreate(name.trim(), description.trim());
  const field = 'w-full rounded-md border border-input bg-background px-3 py-1.5 text-sm outline-none focus:ring-2 focus:ring-ring';
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content aria-describedby={undefined} data-testid="new-library" className="fixed left-1/2 top-1/2 z-50 flex w-[min(92vw,420px)] -translate-x-1/2 -translate-y-1/2 flex-col gap-3 rounded-[var(--radius)] border border-border bg-popover p-5 text-popover-foreground shadow-xl">
          <Dialog.Title className="text-base font-semibold">新建资源库</Dialog.Title>
          <label className="flex flex-col gap-1 text-sm">
            资源库名称
            <input className={field} autoFocus value={name} onChange={(e) => setName(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && !e.nativeEvent.isComposing && submit()} />
          </label>
          <label className="flex flex-col gap-1 text-sm">
            库描述（可选）
            <textarea className={field} placeholder="描述有助于大语言模型更好地理解您的库" value={description} onChange={(e) => setDescription(e.target.value)} />
          </label>
          <Button tone="primary" disabled={!name.trim()} onClick={submit}>新 建</Button>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
