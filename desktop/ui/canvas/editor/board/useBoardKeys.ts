import { useEffect, type RefObject } from 'react';
import { editCanvas, latestCanvas } from '../state/canvasEdits';
import { clearTransient, useEditorStore } from '../state/editorStore';
import { deleteNodes } from '../state/deleteNodes';
import { copySelection, pasteClipboard } from '../state/paste';
import { opensDialog } from '../state/addNode';
import { pasteSystemClipboard } from './importMedia';
import { selectAll } from './selection';
import type { Point } from './viewport';

const TYPING = 'input,textarea,select,[contenteditable=""],[contenteditable="true"],[data-canvas-no-zoom],[data-canvas-shortcuts-ignore],[role="dialog"]';

/** Shortcuts are for the board, never for fields or marked panels. */
export function ignoresShortcuts(target: EventTarget | null): boolean {
  return target instanceof Element && (target.closest(TYPING) !== null || (target as HTMLElement).isContentEditable);
}

const hasPageTextSelection = () => (window.getSelection()?.toString() ?? '') !== '';

export interface BoardKeyOptions {
  canvasId: string;
  readOnly: boolean;
  spaceHeld: RefObject<boolean>;
  viewCentre(): Point;
  undo(): void;
  redo(): void;
}

function deleteSelection(canvasId: string) {
  const { selectedNodeIds, selectedConnectionId, onNodesRemoved } = useEditorStore.getState();
  if (selectedNodeIds.length > 0) {
    editCanvas(canvasId, (record) => {
      const { nodes, connections } = deleteNodes(record, selectedNodeIds);
      return { nodes, connections };
    });
    useEditorStore.setState({ selectedNodeIds: [], dialogNodeId: null });
    onNodesRemoved?.(canvasId);
  } else if (selectedConnectionId) {
    editCanvas(canvasId, (record) => ({ connections: record.connections.filter((c) => c.id !== selectedConnectionId) }));
    useEditorStore.setState({ selectedConnectionId: null });
  }
}

function paste(canvasId: string, centre: Point) {
  const { clipboard } = useEditorStore.getState();
  if (!clipboard || clipboard.nodes.length === 0) {
    void pasteSystemClipboard(canvasId, centre);
    return;
  }
  const pasted = pasteClipboard(clipboard, centre, Date.now());
  const done = editCanvas(canvasId, (record) => ({ nodes: [...record.nodes, ...pasted.nodes], connections: [...record.connections, ...pasted.connections] }));
  if (!done) return;
  const first = pasted.nodes[0];
  useEditorStore.setState({ selectedNodeIds: pasted.nodes.map((n) => n.id), dialogNodeId: opensDialog(first.type) ? first.id : null });
}

export function useBoardKeys({ canvasId, readOnly, spaceHeld, viewCentre, undo, redo }: BoardKeyOptions): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.isComposing || ignoresShortcuts(event.target)) return;
      const mod = event.ctrlKey || event.metaKey;
      const key = event.key.toLowerCase();
      if (event.key === ' ') {
        spaceHeld.current = true;
        event.preventDefault();
        return;
      }
      if (event.key === 'Escape') return clearTransient();
      if (mod && key === 'a') {
        event.preventDefault();
        useEditorStore.setState({ selectedNodeIds: selectAll(latestCanvas(canvasId)?.nodes ?? []) });
        return;
      }
      if (mod && key === 'c') {
        if (hasPageTextSelection()) return;
        const record = latestCanvas(canvasId);
        const { selectedNodeIds } = useEditorStore.getState();
        if (record && selectedNodeIds.length > 0) useEditorStore.setState({ clipboard: copySelection(record.nodes, record.connections, selectedNodeIds) });
        return;
      }
      if (readOnly) return;
      if (mod && key === 'z') {
        event.preventDefault();
        if (event.shiftKey) redo();
        else undo();
      } else if (mod && key === 'y') {
        event.preventDefault();
        redo();
      } else if (mod && key === 'v') {
        event.preventDefault();
        paste(canvasId, viewCentre());
      } else if (event.key === 'Delete' || event.key === 'Backspace') {
        event.preventDefault();
        deleteSelection(canvasId);
      }
    };
    const onKeyUp = (event: KeyboardEvent) => {
      if (event.key === ' ') spaceHeld.current = false;
    };
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      window.removeEventListener('keyup', onKeyUp);
    };
  }, [canvasId, readOnly, spaceHeld, viewCentre, undo, redo]);
}
