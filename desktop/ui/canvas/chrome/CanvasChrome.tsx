// Everything around and over the board: header, node bar, menus and dialogs.
import { useEffect, useRef, useState } from 'react';
import type { CanvasRecord } from '../documents/types';
import { toWorld } from '../editor/board/viewport';
import { useEditorStore } from '../editor/state/editorStore';
import { AssetPicker } from './AssetPicker';
import { closeChrome, closeForMissing, useChromeStore } from './chromeStore';
import { ContextMenu } from './ContextMenu';
import { CustomiseToolbarDialog } from './CustomiseToolbarDialog';
import { FloatingToolbar, type ToolbarActions } from './FloatingToolbar';
import { GenerationDefaultsDialog } from './GenerationDefaultsDialog';
import { Header } from './Header';
import { NodeInfoDialog } from './NodeInfoDialog';
import { PictureView } from './PictureView';
import { SidePanel } from './sidePanel/SidePanel';
import { Toolbar } from './Toolbar';
import { ZoomBar } from './ZoomBar';

export interface CanvasChromeProps {
  record: CanvasRecord;
  readOnly: boolean;
  undo(): void;
  redo(): void;
  /** The workflow controls, filled by the run controller. */
  runButton?: React.ReactNode;
  runFrom?: (nodeId: string) => void;
  actions?: ToolbarActions;
}

/** Right-clicks on nodes inside `root` open the node menu. */
function useNodeContextMenu(root: React.RefObject<HTMLDivElement | null>) {
  useEffect(() => {
    const board = root.current?.parentElement;
    if (!board) return;
    const open = (event: MouseEvent) => {
      const nodeId = (event.target as Element).closest?.('[data-node-id]')?.getAttribute('data-node-id');
      if (!nodeId) return;
      event.preventDefault();
      const box = board.getBoundingClientRect();
      useEditorStore.setState({ selectedNodeIds: [nodeId] });
      useChromeStore.setState({ contextMenu: { nodeId, x: event.clientX - box.left, y: event.clientY - box.top } });
    };
    board.addEventListener('contextmenu', open);
    return () => board.removeEventListener('contextmenu', open);
  }, [root]);
}

export function CanvasChrome({ record, readOnly, undo, redo, runButton, runFrom, actions = {} }: CanvasChromeProps) {
  const root = useRef<HTMLDivElement>(null);
  const chrome = useChromeStore();
  const selected = useEditorStore((s) => s.selectedNodeIds);
  const dragging = useEditorStore((s) => s.isDragging);
  const [picking, setPicking] = useState(false);
  useNodeContextMenu(root);
  useEffect(() => closeChrome, [record.id]);
  useEffect(() => {
    const ids = new Set(record.nodes.map((n) => n.id));
    closeForMissing((id) => ids.has(id));
  }, [record.nodes]);

  const byId = (id: string | null) => (id ? record.nodes.find((n) => n.id === id) : undefined);
  const single = selected.length === 1 && !dragging ? byId(selected[0]) : undefined;
  const menuNode = byId(chrome.contextMenu?.nodeId ?? null);
  const infoNode = byId(chrome.infoNodeId);
  const viewNode = byId(chrome.viewNodeId);
  const boardArea = () => root.current?.getBoundingClientRect() ?? { width: 0, height: 0 };
  const viewCentre = () => {
    const view = useEditorStore.getState().readViewport?.() ?? record.viewport;
    const box = root.current?.getBoundingClientRect();
    return toWorld(view, { x: (box?.width ?? 0) / 2, y: (box?.height ?? 0) / 2 });
  };

  return (
    <div ref={root} data-testid="canvas-chrome" className="pointer-events-none absolute inset-0 [&>*]:pointer-events-auto">
      <Header record={record} readOnly={readOnly} undo={undo} redo={redo} runButton={runButton} onImportAssets={() => setPicking(true)} />
      <ZoomBar area={boardArea} />
      <SidePanel record={record} readOnly={readOnly} area={boardArea} centre={viewCentre} />
      {!readOnly && <Toolbar record={record} undo={undo} redo={redo} centre={viewCentre} />}
      {single && <FloatingToolbar key={single.id} canvasId={record.id} node={single} readOnly={readOnly} actions={actions} />}
      {menuNode && chrome.contextMenu && <ContextMenu canvasId={record.id} node={menuNode} at={chrome.contextMenu} readOnly={readOnly} runFrom={runFrom} />}
      {infoNode && <NodeInfoDialog node={infoNode} onClose={() => useChromeStore.setState({ infoNodeId: null })} />}
      {viewNode && <PictureView node={viewNode} onClose={() => useChromeStore.setState({ viewNodeId: null })} />}
      {chrome.customiseOpen && <CustomiseToolbarDialog onClose={() => useChromeStore.setState({ customiseOpen: false })} />}
      {chrome.defaultsOpen && <GenerationDefaultsDialog record={record} onClose={() => useChromeStore.setState({ defaultsOpen: false })} />}
      {picking && <AssetPicker canvasId={record.id} centre={viewCentre} onClose={() => setPicking(false)} />}
    </div>
  );
}
