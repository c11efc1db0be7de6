// "批量生成": each text row becomes a canvas submitted as a device run.
import { useMemo, useState } from 'react';
import { batchHeader, batchPlaceholder, batchRows } from './batchRows';
import { submitBatch } from './libraryActions';
import { PageDialog, buttonClass, primaryClass } from './PageDialog';

interface Props {
  templateId: string;
  title: string;
  variables: readonly string[];
  onClose(): void;
}

export function BatchRunDialog({ templateId, title, variables, onClose }: Props) {
  const [text, setText] = useState('');
  const [busy, setBusy] = useState(false);
  const rows = useMemo(() => batchRows(text, variables, title), [text, variables, title]);
  const lineCount = Math.min(14, Math.max(6, text.split('\n').length));
  const submit = async () => {
    setBusy(true);
    try {
      if ((await submitBatch(templateId, rows)) > 0) onClose();
    } finally {
      setBusy(false);
    }
  };
  return (
    <PageDialog title={`批量生成 · ${title}`} width={640} testId="batch-run-dialog" onClose={onClose}>
      <p className="text-sm">{batchHeader(variables)}</p>
      <textarea
        data-testid="batch-run-text"
        rows={lineCount}
        className="w-full rounded-md border border-input bg-background px-2 py-1.5 font-mono text-sm"
        placeholder={batchPlaceholder(variables)}
        value={text}
        onChange={(event) => setText(event.target.value)}
      />
      <p className="text-xs text-muted-foreground">每行会新建一个画布并提交设备端离线执行(按顺序排队跑,真实计费);关闭客户端不影响执行,完成后打开对应画布即可看到产物。</p>
      <div className="flex justify-end gap-2">
        <button type="button" className={buttonClass} onClick={onClose}>
          取消
        </button>
        <button type="button" className={primaryClass} disabled={!rows.length || busy} onClick={() => void submit()}>
          {`提交 ${rows.length} 个离线运行`}
        </button>
      </div>
    </PageDialog>
  );
}
