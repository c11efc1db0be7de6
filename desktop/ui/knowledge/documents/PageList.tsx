// The documents column: new document, every page with its vector state, rename and delete.
import { Pencil, Plus, Trash2 } from 'lucide-react';
import type { PageRecord } from './records';

interface Props {
  pages: PageRecord[];
  selectedId: string | null;
  onCreate(): void;
  onSelect(id: string): void;
  onRename(page: PageRecord): void;
  onDelete(page: PageRecord): void;
}

const DOTS: Record<string, [string, string]> = {
  success: ['bg-emerald-500', '已加入知识库(已向量化)'],
  failed: ['bg-red-500', '向量化失败'],
};

export function PageList({ pages, selectedId, onCreate, onSelect, onRename, onDelete }: Props) {
  return (
    <aside className="flex w-[208px] shrink-0 flex-col gap-2 border-r border-border p-3" data-testid="page-list">
      <button type="button" className="flex items-center justify-center gap-1 rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground hover:opacity-90" onClick={onCreate}>
        <Plus size={14} />
        新建文稿
      </button>
      {pages.length === 0 ? (
        <p className="py-6 text-center text-xs text-muted-foreground">还没有文稿</p>
      ) : (
        <ul className="flex min-h-0 flex-col gap-0.5 overflow-y-auto">
          {pages.map((page) => {
            const dot = DOTS[page.vector_status ?? ''];
            return (
              <li key={page.id} className="group relative" data-page={page.id}>
                <button
                  type="button"
                  aria-current={page.id === selectedId}
                  className={`flex w-full items-center gap-2 rounded-md px-2 py-1.5 pr-14 text-left text-sm ${page.id === selectedId ? 'bg-accent font-medium' : 'hover:bg-accent/60'}`}
                  onClick={() => onSelect(page.id)}
                >
                  <span className="min-w-0 flex-1 truncate">{page.title || '无标题'}</span>
                  {dot && <span title={dot[1]} className={`h-2 w-2 shrink-0 rounded-full ${dot[0]}`} />}
                </button>
                <span className="absolute right-1 top-1/2 hidden -translate-y-1/2 gap-0.5 group-hover:flex">
                  <button type="button" title="重命名" aria-label="重命名" className="rounded p-1 hover:bg-background" onClick={() => onRename(page)}>
                    <Pencil size={12} />
                  </button>
                  <button type="button" title="删除" aria-label="删除" className="rounded p-1 text-destructive hover:bg-background" onClick={() => onDelete(page)}>
                    <Trash2 size={12} />
                  </button>
                </span>
              </li>
            );
          })}
        </ul>
      )}
    </aside>
  );
}
