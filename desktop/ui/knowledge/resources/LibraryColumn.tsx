// The file libraries of the library workspace, each with rename and delete.
import { DropdownMenu } from 'radix-ui';
import { MoreHorizontal } from 'lucide-react';
import type { KnowledgeLibrary } from '../common/records';

interface Props {
  libraries: KnowledgeLibrary[];
  openId: string | null;
  onOpen(id: string): void;
  onRename(lib: KnowledgeLibrary): void;
  onDelete(lib: KnowledgeLibrary): void;
}

const item = 'cursor-pointer rounded px-3 py-1.5 text-sm outline-none data-[highlighted]:bg-accent';

export function LibraryColumn({ libraries, openId, onOpen, onRename, onDelete }: Props) {
  return (
    <ul className="flex w-52 shrink-0 flex-col gap-0.5 overflow-y-auto border-r border-border p-2" data-testid="library-column">
      {libraries.map((lib) => (
        <li key={lib.id} className="group flex items-center" data-library={lib.name}>
          <button type="button" aria-current={lib.id === openId} className={`min-w-0 flex-1 truncate rounded-md px-2 py-1.5 text-left text-sm ${lib.id === openId ? 'bg-accent font-medium' : 'hover:bg-accent/60'}`} onClick={() => onOpen(lib.id)}>
            {lib.name || '未命名'}
          </button>
          <DropdownMenu.Root>
            <DropdownMenu.Trigger aria-label="资料库操作" title="资料库操作" className="rounded p-1 hover:bg-accent">
              <MoreHorizontal size={14} />
            </DropdownMenu.Trigger>
            <DropdownMenu.Portal>
              <DropdownMenu.Content align="end" className="z-50 min-w-28 rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-lg">
                <DropdownMenu.Item className={item} onSelect={() => onRename(lib)}>重命名</DropdownMenu.Item>
                <DropdownMenu.Item className={`${item} text-destructive`} onSelect={() => onDelete(lib)}>删除</DropdownMenu.Item>
              </DropdownMenu.Content>
            </DropdownMenu.Portal>
          </DropdownMenu.Root>
        </li>
      ))}
    </ul>
  );
}
