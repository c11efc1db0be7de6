import { Dialog } from 'radix-ui';
import { useAiConfigStore } from '../ai/configStore';
import { ConfigurationPanel } from './ConfigurationPanel';

export function ConfigDialog() {
  const open = useAiConfigStore((state) => state.isConfigOpen);
  const setOpen = useAiConfigStore((state) => state.setConfigDialogOpen);
  return (
    <Dialog.Root open={open} onOpenChange={setOpen}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-black/40" />
        <Dialog.Content
          data-testid="config-dialog"
          className="fixed left-1/2 top-1/2 z-[81] w-[min(96vw,980px)] -translate-x-1/2 -translate-y-1/2 rounded-lg border border-border bg-background text-foreground shadow-2xl"
        >
          <div className="border-b border-border px-6 py-4">
            <Dialog.Title className="text-lg font-semibold">配置与用户偏好</Dialog.Title>
            <Dialog.Description className="text-sm text-muted-foreground">渠道聚合、默认模型和同步偏好</Dialog.Description>
          </div>
          <div className="max-h-[72vh] overflow-y-auto px-6 py-4">
            <ConfigurationPanel showDone />
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
