// The menu of a right click or "更多操作": it acts on the given files.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { KnowledgeFile, KnowledgeLibrary } from '../common/records';
import { clampMenu } from './fileRules';

export type MenuAction = { kind: 'move'; libId: string } | { kind: 'chunk' } | { kind: 'download' } | { kind: 'rename' } | { kind: 'delete' };

interface Props {
  point: { x: number; y: number };
  targets: KnowledgeFile[];
  libraries: KnowledgeLibrary[];
  onAction(action: MenuAction): void;
  onClose(): void;
}

const item = 'block w-full px-3 py-1.5 text-left text-sm hover:bg-accent disabled:opacity-50';

export function FileContextMenu({ point, targets, libraries, onAction, onClose }: Props) {
  const menu = useRef<HTMLDivElement>(null);
  const [placed, setPlaced] = useState({ left: point.x, top: point.y });
  const [moving, setMoving] = useState(false);

  useLayoutEffect(() => {
    setPlaced(clampMenu(point, menu.current?.offsetHeight ?? 0, { width: window.innerWidth, height: window.innerHeight }));
  }, [point, moving]);

  useEffect(() => {
    const outside = (event: MouseEvent) => !menu.current?.contains(event.target as Node) && onClose();
    window.addEventListener('mousedown', outside);
    window.addEventListener('resize', onClose);
    window.addEventListener('scroll', onClose, true);
    return () => {
      window.removeEventListener('mousedown', outside);
      window.removeEventListener('resize', onClose);
      window.removeEventListener('scroll', onClose, true);
    };
  }, [onClose]);

  const act = (action: MenuAction) => {
    onClose();
    onAction(action);
  };

  return (
    <div ref={menu} role="menu" data-testid="file-menu" data-count={targets.length} className="fixed z-50 w-40 rounded-md border border-border bg-popover py-1 text-popover-foreground shadow-lg" style={placed}>
      <button type="button" role="menuitem" className={item} onClick={() => setMoving((m) => !m)}>移动到</button>
      {moving && (
        <div className="border-y border-border bg-muted/40">
          {libraries.length === 0 ? (
            <p className="px-3 py-1.5 text-xs text-muted-foreground">暂无资料库</p>
          ) : (
            libraries.map((lib) => (
              <button key={lib.id} type="button" role="menuitem" className={`${item} pl-6`} onClick={() => act({ kind: 'move', libId: lib.id })}>
                {lib.name || '未命名'}
              </button>
            ))
          )}
        </div>
      )}
      <button type="button" role="menuitem" className={item} onClick={() => act({ kind: 'chunk' })}>批量分块</button>
      <button type="button" role="menuitem" className={item} onClick={() => act({ kind: 'download' })}>下载</button>
      <button type="button" role="menuitem" className={item} disabled={targets.length !== 1} onClick={() => act({ kind: 'rename' })}>重命名</button>
      <button type="button" role="menuitem" className={`${item} text-destructive`} onClick={() => act({ kind: 'delete' })}>删除</button>
    </div>
  );
}
