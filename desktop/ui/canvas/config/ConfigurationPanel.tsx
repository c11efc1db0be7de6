import { useRef } from 'react';
import { Download, Upload } from 'lucide-react';
import { notices } from '../../shell/state';
import { readAiConfig, useAiConfigStore } from '../ai/configStore';
import { exportConfiguration, importConfiguration } from './configTransfer';
import { PreferenceFields } from './PreferenceFields';
import { doneMessage, hasUsableChannel } from './preferenceValues';

const buttonClass = 'inline-flex items-center gap-1 rounded-md border border-border px-3 py-1.5 text-sm hover:bg-accent';

export function ConfigurationPanel({ showDone = false }: { showDone?: boolean; initialTab?: string }) {
  const config = useAiConfigStore((state) => readAiConfig(state));
  const update = useAiConfigStore((state) => state.updateConfig);
  const chooser = useRef<HTMLInputElement>(null);

  const done = () => {
    const store = useAiConfigStore.getState();
    store.setConfigDialogOpen(false);
    if (hasUsableChannel(store.config.channels)) notices.success(doneMessage(store.shouldPromptContinue));
    store.clearPromptContinue();
  };

  return (
    <div data-testid="configuration-panel" className="flex flex-col gap-4">
      <div className="flex flex-wrap items-center justify-between gap-2 rounded-md border border-border bg-muted/40 px-3 py-2">
        <span className="text-sm text-muted-foreground">JSON 文件包含 API Key 和 WebDAV 凭据，请妥善保管。</span>
        <div className="flex gap-2">
          <button type="button" className={buttonClass} onClick={() => chooser.current?.click()}>
            <Upload className="h-4 w-4" aria-hidden />
            导入配置
          </button>
          <button type="button" className={buttonClass} onClick={() => void exportConfiguration().catch((error: Error) => notices.error(error.message))}>
            <Download className="h-4 w-4" aria-hidden />
            导出配置
          </button>
          <input
            ref={chooser}
            data-testid="config-file-input"
            type="file"
            accept="application/json,.json"
            className="hidden"
            onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = '';
              if (file) void importConfiguration(file);
            }}
          />
        </div>
      </div>
      <div role="tablist" className="flex gap-2 border-b border-border">
        <span role="tab" aria-selected className="border-b-2 border-primary px-2 pb-2 text-sm font-medium">
          偏好设置
        </span>
      </div>
      <PreferenceFields config={config} update={update} />
      {showDone && (
        <div className="flex justify-end">
          <button type="button" className="rounded-md bg-primary px-4 py-2 text-sm text-primary-foreground" onClick={done}>
            完成
          </button>
        </div>
      )}
    </div>
  );
}
