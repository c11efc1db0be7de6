// Style toggles floating centred above the selected text.
import type { Editor } from '@tiptap/react';
import { Fragment } from 'react';
import { editLink } from './commands';

type Tool = { label: string; active(e: Editor): boolean; run(e: Editor): void };

const chain = (e: Editor) => e.chain().focus();

const GROUPS: Tool[][] = [
  [
    { label: '加粗', active: (e) => e.isActive('bold'), run: (e) => chain(e).toggleBold().run() },
    { label: '斜体', active: (e) => e.isActive('italic'), run: (e) => chain(e).toggleItalic().run() },
    { label: '下划线', active: (e) => e.isActive('underline'), run: (e) => chain(e).toggleUnderline().run() },
    { label: '删除线', active: (e) => e.isActive('strike'), run: (e) => chain(e).toggleStrike().run() },
    { label: '行内代码', active: (e) => e.isActive('code'), run: (e) => chain(e).toggleCode().run() },
  ],
  ([1, 2, 3] as const).map((level) => ({
    label: ['一级标题', '二级标题', '三级标题'][level - 1],
    active: (e: Editor) => e.isActive('heading', { level }),
    run: (e: Editor) => chain(e).toggleHeading({ level }).run(),
  })),
  [
    { label: '引用', active: (e) => e.isActive('blockquote'), run: (e) => chain(e).toggleBlockquote().run() },
    { label: '无序列表', active: (e) => e.isActive('bulletList'), run: (e) => chain(e).toggleBulletList().run() },
    { label: '有序列表', active: (e) => e.isActive('orderedList'), run: (e) => chain(e).toggleOrderedList().run() },
  ],
  [{ label: '链接', active: (e) => e.isActive('link'), run: (e) => void editLink(e) }],
];

export function SelectionToolbar({ editor, position }: { editor: Editor; position: { left: number; top: number } }) {
  return (
    <div
      role="toolbar"
      data-testid="selection-toolbar"
      className="fixed z-50 flex -translate-x-1/2 -translate-y-full items-center gap-0.5 rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-lg"
      style={position}
      onMouseDown={(event) => event.preventDefault()}
    >
      {GROUPS.map((tools, group) => (
        <Fragment key={group}>
          {group > 0 && <span className="mx-0.5 h-4 w-px bg-border" />}
          {tools.map((tool) => (
            <button
              key={tool.label}
              type="button"
              aria-pressed={tool.active(editor)}
              className={`rounded px-1.5 py-0.5 text-xs ${tool.active(editor) ? 'bg-primary text-primary-foreground' : 'hover:bg-accent'}`}
              onClick={() => tool.run(editor)}
            >
              {tool.label}
            </button>
          ))}
        </Fragment>
      ))}
    </div>
  );
}
