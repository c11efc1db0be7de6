// The "操作" menu of one file row, under its button, with a shade that closes it.
import type { KnowledgeFile } from '../common/records';

export type FileAction = 'rename' | 'chunks' | 'download' | 'reparse' | 'delete';

const ITEMS: { action: FileAction; label: string }[] = [
  { action: 'rename', label: '重命名' },
  { action: 'chunks', label: '查看分段' },
  { action: 'download', label: '下载' },
  { action: 'reparse', label: '重新解析' },
  { action: 'delete', label: '删除' },
];

interface Props {
  file: KnowledgeFile;
  position: { top: number; right: number };
  reparseDisabled: boolean;
  onChoose(action: FileAction, file: KnowledgeFile): void;
  onClose(): void;
}

export function FileMenu({ file, position, reparseDisabled, onChoose, onClose }: Props) {
  return (
    <>
      <button type="button" aria-label="关闭文件操作菜单" className="fixed inset-0 z-40 cursor-default" onClick={onClose} />
      <div role="menu" className="fixed z-50 w-36 rounded-md border border-border bg-popover py-1 text-popover-foreground shadow-lg" style={position}>
        {ITEMS.map(({ action, label }) => (
          <button
            key={action}
            type="button"
            role="menuitem"
            disabled={action === 'reparse' && reparseDisabled}
            className={`block w-full px-3 py-1.5 text-left text-sm hover:bg-accent disabled:opacity-50 ${action === 'delete' ? 'text-destructive' : ''}`}
            onClick={() => {
              onClose();
              onChoose(action, file);
            }}
          >
            {label}
          </button>
        ))}
      </div>
    </>
  );
}
