import { useState } from 'react';
import { dialogs } from '../../shell/state';
import type { CanvasNode, CanvasRecord } from '../documents/types';
import { nodeCentredAt } from '../editor/state/addNode';
import { editCanvas, updateNode } from '../editor/state/canvasEdits';
import { deleteNodes } from '../editor/state/deleteNodes';
import { useEditorStore } from '../editor/state/editorStore';
import { centredOn, toWorld } from '../editor/board/viewport';
import { isMediaContent } from '../editor/nodes/mediaContent';
import { committedName, type LibraryKind } from './libraries';

const boardBox = () => document.querySelector('[data-testid="canvas-board"]')?.getBoundingClientRect() ?? { width: 0, height: 0 };
const currentView = () => useEditorStore.getState().readViewport?.() ?? { x: 0, y: 0, k: 1 };

/** World point at the middle of the board, where new director nodes appear. */
function viewCentre(): { x: number; y: number } {
  const board = boardBox();
  return toWorld(currentView(), { x: board.width / 2, y: board.height / 2 });
}

/** "定位到画布": the node in the middle of the board, at the current scale, and selected. */
function locate(node: CanvasNode): void {
  useEditorStore.getState().writeViewport?.(centredOn(node, currentView().k, boardBox()));
  useEditorStore.setState({ selectedNodeIds: [node.id] });
}

/** Adds a character, scene or prop at the view centre. */
export function addDirectorNode(canvasId: string, kind: string): void {
  const node = nodeCentredAt(kind, viewCentre());
  editCanvas(canvasId, (r) => ({ nodes: [...r.nodes, node] }));
}

function Entry({ record, node, library, readOnly }: { record: CanvasRecord; node: CanvasNode; library: LibraryKind; readOnly: boolean }) {
  const [draft, setDraft] = useState<string | null>(null);
  const name = String(node.metadata[library.nameField] ?? '').trim();
  const desc = String(node.metadata[library.descField] ?? '');
  const content = typeof node.metadata.content === 'string' ? node.metadata.content : '';
  const save = () => {
    const next = draft === null ? null : committedName(draft);
    setDraft(null);
    if (next && next !== name) updateNode(record.id, node.id, (n) => ({ ...n, title: next, metadata: { ...n.metadata, [library.nameField]: next } }));
  };
  const remove = async () => {
    const ok = await dialogs.confirm(library.deleteQuestion, { message: '将同时删除画布上的节点', confirmLabel: '删除', cancelLabel: '取消', danger: true });
    if (ok) editCanvas(record.id, (r) => ({ ...deleteNodes({ nodes: r.nodes, connections: r.connections }, [node.id]) }));
  };
  return (
    <li className="flex items-center gap-2 rounded-md border border-[var(--ic-node-border)] p-2" data-testid="library-entry">
      <span className="flex h-10 w-10 shrink-0 items-center justify-center overflow-hidden rounded text-white" style={{ background: library.colour }}>
        {isMediaContent(content) ? <img src={content} alt="" className="h-full w-full object-cover" /> : (name || library.unnamed).slice(0, 1)}
      </span>
      <span className="flex min-w-0 flex-1 flex-col">
        {draft !== null ? (
          <input
            autoFocus
            className="rounded border border-[var(--ic-node-border)] bg-transparent px-1 text-sm"
            value={draft}
            onChange={(e) => setDraft(e.target.value)}
            onBlur={save}
            onKeyDown={(e) => (e.key === 'Enter' ? save() : e.key === 'Escape' ? setDraft(null) : undefined)}
          />
        ) : (
          <span className="truncate text-sm" title="双击重命名" onDoubleClick={() => !readOnly && setDraft(name)}>
            {name || library.unnamed}
          </span>
        )}
        <span className="truncate text-xs text-[var(--ic-muted)]">{desc}</span>
      </span>
      <button type="button" className="text-xs" onClick={() => locate(node)}>
        定位到画布
      </button>
      {!readOnly && (
        <button type="button" className="text-xs text-red-500" onClick={() => void remove()}>
          删除
        </button>
      )}
    </li>
  );
}

/** One library panel: the canvas's nodes of a kind, with rename, locate, delete and add. */
export function LibraryPanel({ record, library, readOnly, onClose }: { record: CanvasRecord; library: LibraryKind; readOnly: boolean; onClose(): void }) {
  const nodes = record.nodes.filter((n) => n.type === library.kind);
  return (
    <aside
      data-testid="director-library"
      data-canvas-shortcuts-ignore=""
      className="absolute right-3 top-24 z-20 flex max-h-[60%] w-[300px] flex-col gap-2 overflow-y-auto rounded-xl border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-3 text-[var(--ic-text)] shadow-lg"
      onPointerDown={(e) => e.stopPropagation()}
    >
      <header className="flex items-center">
        <span className="font-semibold" style={{ color: library.colour }}>
          {library.title}
        </span>
        <span className="flex-1" />
        <button type="button" aria-label="关闭" onClick={onClose}>
          ×
        </button>
      </header>
      {nodes.length ? (
        <ul className="flex flex-col gap-2">
          {nodes.map((n) => (
            <Entry key={n.id} record={record} node={n} library={library} readOnly={readOnly} />
          ))}
        </ul>
      ) : (
        <p className="text-xs text-[var(--ic-muted)]">{library.empty}</p>
      )}
      {!readOnly && (
        <button type="button" className="rounded-md border border-[var(--ic-node-border)] px-2 py-1 text-sm" onClick={() => addDirectorNode(record.id, library.kind)}>
          {library.add}
        </button>
      )}
    </aside>
  );
}
