import { createMenuTypes } from '../../documents/nodeTypes';
import type { Point } from './viewport';

const CREATE_ITEMS: { type: string; label: string; hint?: string }[] = [
  { type: 'text', label: '文本生成', hint: '脚本、广告词、品牌文案' },
  { type: 'image', label: '图片生成' },
  { type: 'video', label: '视频生成' },
  { type: 'audio', label: '音频参考' },
  { type: 'config', label: '配置节点', hint: '模型、尺寸、数量和输入顺序' },
];

function MenuFrame({ at, title, children, onClose }: { at: Point; title: string; children: React.ReactNode; onClose(): void }) {
  return (
    <div
      role="menu"
      aria-label={title}
      data-canvas-no-zoom=""
      data-canvas-shortcuts-ignore=""
      className="absolute z-30 min-w-48 rounded-lg border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-1 text-sm shadow-lg"
      style={{ left: at.x, top: at.y }}
      onPointerDown={(e) => e.stopPropagation()}
      onDoubleClick={(e) => e.stopPropagation()}
      onKeyDown={(e) => e.key === 'Escape' && onClose()}
    >
      <div className="px-2 py-1 text-xs text-[var(--ic-muted)]">{title}</div>
      {children}
    </div>
  );
}

function Item({ label, hint, onPick }: { label: string; hint?: string; onPick(): void }) {
  return (
    <button type="button" role="menuitem" className="flex w-full flex-col items-start rounded px-2 py-1.5 text-left hover:bg-[var(--ic-hover)]" onClick={onPick}>
      <span>{label}</span>
      {hint && <span className="text-xs text-[var(--ic-muted)]">{hint}</span>}
    </button>
  );
}

/** "引用该节点生成": what a connection dropped on empty canvas creates. */
export function CreateMenu({ at, onPick, onClose }: { at: Point; onPick(type: string): void; onClose(): void }) {
  return (
    <MenuFrame at={at} title="引用该节点生成" onClose={onClose}>
      {CREATE_ITEMS.map((item) => (
        <Item key={item.type} label={item.label} hint={item.hint} onPick={() => onPick(item.type)} />
      ))}
    </MenuFrame>
  );
}

/** "选择节点": every type shown in create menus. */
export function NodePicker({ at, onPick, onClose }: { at: Point; onPick(type: string): void; onClose(): void }) {
  return (
    <MenuFrame at={at} title="选择节点" onClose={onClose}>
      {createMenuTypes().map((d) => (
        <Item key={d.type} label={d.title} onPick={() => onPick(d.type)} />
      ))}
    </MenuFrame>
  );
}

export function ConnectionMenu({ at, onDelete }: { at: Point; onDelete(): void }) {
  return (
    <div role="menu" data-canvas-no-zoom="" className="absolute z-30 rounded-lg border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-1 text-sm shadow-lg" style={{ left: at.x, top: at.y }} onPointerDown={(e) => e.stopPropagation()}>
      <Item label="删除" onPick={onDelete} />
    </div>
  );
}
