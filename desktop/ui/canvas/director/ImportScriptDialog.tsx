import { useState } from 'react';
import { notices } from '../../shell/state';
import { importScript } from './directorActions';
import { EXAMPLE_SCRIPT, FIELD_NAMES } from './scriptImport';

/** "导入分镜剧本": paste a Markdown storyboard, one section per shot. */
export function ImportScriptDialog({ canvasId, onClose }: { canvasId: string; onClose(): void }) {
  const [text, setText] = useState('');
  const submit = () => {
    const outcome = importScript(canvasId, text);
    if (!outcome.ok) return notices.error(outcome.message);
    if (outcome.message) notices.success(outcome.message);
    onClose();
  };
  return (
    <div role="dialog" aria-modal="true" aria-label="导入分镜剧本" data-canvas-shortcuts-ignore="" className="fixed inset-0 z-40 flex items-center justify-center bg-black/50">
      <div className="flex w-[min(90vw,640px)] flex-col gap-3 rounded-xl bg-[var(--ic-toolbar-panel)] p-4 text-[var(--ic-text)]">
        <h2 className="font-semibold">导入分镜剧本</h2>
        <p className="text-xs text-[var(--ic-muted)]">
          {'粘贴分镜表 markdown:每个镜头一节(' + '## 镜头 N' + '),节内每行一个字段(' + '- 字段: 值' + ')。支持字段:' + FIELD_NAMES.join('、') + '。 同名角色/场景自动合并成一个节点并连到相关镜头。字段名可用别名(镜别、人物、对白…),冒号可半角可全角。'}
        </p>
        <textarea data-testid="script-text" className="h-72 rounded-md border border-[var(--ic-node-border)] bg-transparent p-2 font-mono text-sm" value={text} onChange={(e) => setText(e.target.value)} />
        <div className="flex gap-2">
          <button type="button" onClick={() => setText(EXAMPLE_SCRIPT)}>
            填入示例
          </button>
          <span className="flex-1" />
          <button type="button" onClick={onClose}>
            取消
          </button>
          <button type="button" className="rounded-md bg-[var(--ic-primary)] px-3 py-1 text-white" onClick={submit}>
            导入
          </button>
        </div>
      </div>
    </div>
  );
}
