// "自定义工具栏": which quick tools the image bar shows, and whether with their labels.
import { useState } from 'react';
import { ChromeDialog } from './ChromeDialog';
import { loadQuickTools, QUICK_TOOLS, quickToolText, saveQuickTools } from './quickTools';
import { ToolIcon } from './ToolIcon';

export function CustomiseToolbarDialog({ onClose }: { onClose(): void }) {
  const [choice, setChoice] = useState(() => loadQuickTools(localStorage));
  const toggle = (id: string) => setChoice((c) => ({ ...c, ids: c.ids.includes(id) ? c.ids.filter((x) => x !== id) : [...c.ids, id] }));
  return (
    <ChromeDialog title="自定义工具栏" description="选择你想在图片节点编辑栏中使用的快捷工具。" testId="customise-toolbar" onClose={onClose}>
      <section className="rounded-md border border-border p-3">
        <div className="mb-2 text-xs text-muted-foreground">节点预览</div>
        <div className="mb-1 text-sm">图片节点</div>
        <div className="flex flex-wrap gap-1 text-xs">
          {QUICK_TOOLS.filter((t) => choice.ids.includes(t.id)).map((t) => (
            <span key={t.id} className="flex items-center gap-1 rounded border border-border px-1.5 py-0.5">
              <ToolIcon id={t.id} />
              {choice.showLabels && quickToolText(t, false).label}
            </span>
          ))}
        </div>
      </section>
      <div className="flex items-center justify-between text-sm">
        <span>快捷工具</span>
        <span className="text-muted-foreground">
          {choice.ids.length}/{QUICK_TOOLS.length}
        </span>
      </div>
      <ul className="grid grid-cols-2 gap-1 text-sm">
        {QUICK_TOOLS.map((tool) => (
          <li key={tool.id}>
            <label className="flex items-center gap-2">
              <input type="checkbox" checked={choice.ids.includes(tool.id)} onChange={() => toggle(tool.id)} />
              {tool.label}
            </label>
          </li>
        ))}
      </ul>
      <label className="flex items-center gap-2 text-sm">
        <input type="checkbox" role="switch" checked={choice.showLabels} onChange={(e) => setChoice((c) => ({ ...c, showLabels: e.target.checked }))} />
        显示按钮文字
      </label>
      <div className="flex justify-end gap-2">
        <button type="button" className="rounded-md border border-border px-3 py-1.5 text-sm" onClick={onClose}>
          取消
        </button>
        <button
          type="button"
          className="rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground"
          onClick={() => {
            saveQuickTools(localStorage, choice);
            onClose();
          }}
        >
          保存
        </button>
      </div>
    </ChromeDialog>
  );
}
