// The rich-text editor of one document, with the "/" insert menu and the selection toolbar.
// Loaded on demand: the editor engine, highlighting and formulas stay out of the main bundle.
import { EditorContent, useEditor, type Editor } from '@tiptap/react';
import 'katex/dist/katex.min.css';
import { useEffect, useRef, useState } from 'react';
import { moveActive, slashEntries, slashQuery, type SlashEntry } from '../slashMenu';
import './documents.css';
import { documentExtensions } from './extensions';
import { runSlash } from './commands';
import { SelectionToolbar } from './SelectionToolbar';
import { SlashMenu } from './SlashMenu';

export interface DocEditorHandle {
  getHTML(): string;
}

interface Props {
  content: string;
  onChange(html: string): void;
  onReady(handle: DocEditorHandle | null): void;
}

interface MenuState {
  query: string;
  entries: SlashEntry[];
  active: number;
  position: { left: number; top: number };
}

function menuFor(editor: Editor): MenuState | null {
  const { selection } = editor.state;
  if (!selection.empty) return null;
  const { $from } = selection;
  const query = slashQuery($from.parent.textBetween(0, $from.parentOffset, undefined, '\ufffc'));
  if (query === null) return null;
  const entries = slashEntries(query);
  if (!entries.length) return null;
  const slash = editor.view.coordsAtPos($from.pos - query.length - 1);
  return { query, entries, active: 0, position: { left: slash.left, top: slash.bottom + 6 } };
}

function toolbarFor(editor: Editor): { left: number; top: number } | null {
  const { from, to, empty } = editor.state.selection;
  if (empty || !editor.isEditable || !editor.isFocused) return null;
  const start = editor.view.coordsAtPos(from);
  const end = editor.view.coordsAtPos(to);
  return { left: (start.left + end.right) / 2, top: Math.min(start.top, end.top) - 8 };
}

export default function DocEditor({ content, onChange, onReady }: Props) {
  const [menu, setMenu] = useState<MenuState | null>(null);
  const [toolbar, setToolbar] = useState<{ left: number; top: number } | null>(null);
  const menuRef = useRef<MenuState | null>(null);
  menuRef.current = menu;
  const applyRef = useRef<(entry: SlashEntry) => void>(() => undefined);

  const editor = useEditor({
    extensions: documentExtensions(),
    content,
    editorProps: {
      attributes: { class: 'doc-prose', 'data-testid': 'doc-editor' },
      handleKeyDown: (_view, event) => {
        const open = menuRef.current;
        if (!open) return false;
        if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
          setMenu({ ...open, active: moveActive(open.active, event.key === 'ArrowDown' ? 1 : -1, open.entries.length) });
          return true;
        }
        if (event.key === 'Enter') {
          applyRef.current(open.entries[open.active]);
          return true;
        }
        if (event.key === 'Escape') {
          setMenu(null);
          return true;
        }
        return false;
      },
    },
    onUpdate: ({ editor: e }) => {
      onChange(e.getHTML());
      setMenu(menuFor(e));
    },
    onSelectionUpdate: ({ editor: e }) => {
      setMenu(menuFor(e));
      setToolbar(toolbarFor(e));
    },
    onBlur: () => {
      setToolbar(null);
      setMenu(null);
    },
  });

  applyRef.current = (entry) => {
    const open = menuRef.current;
    if (!editor || !open) return;
    const at = editor.state.selection.from;
    editor.chain().focus().deleteRange({ from: at - open.query.length - 1, to: at }).run();
    setMenu(null);
    void runSlash(editor, entry.key);
  };

  useEffect(() => {
    onReady(editor ? { getHTML: () => editor.getHTML() } : null);
    return () => onReady(null);
  }, [editor, onReady]);

  return (
    <div className="doc-content">
      <EditorContent editor={editor} />
      {editor && menu && (
        <SlashMenu
          entries={menu.entries}
          active={menu.active}
          position={menu.position}
          onHover={(index) => setMenu({ ...menu, active: index })}
          onApply={(entry) => applyRef.current(entry)}
        />
      )}
      {editor && toolbar && !menu && <SelectionToolbar editor={editor} position={toolbar} />}
    </div>
  );
}
