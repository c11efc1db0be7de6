// The node's right-click menu.
import type { CanvasNode } from '../documents/types';
import { retryImage } from '../editor/generation/imageRun';
import { useChromeStore } from './chromeStore';
import { canClear, canMarkOutput, canMarkParam } from './nodeActions';
import { clearNode, copyNode, removeNode, renameNode, toggleFlag } from './nodeCommands';
import { MenuBox, MenuItem } from './Popover';

export interface ContextMenuProps {
  canvasId: string;
  node: CanvasNode;
  at: { x: number; y: number };
  readOnly: boolean;
  /** "从此节点运行工作流", given by the run controller. */
  runFrom?: (nodeId: string) => void;
}

export function ContextMenu({ canvasId, node, at, readOnly, runFrom }: ContextMenuProps) {
  const close = () => useChromeStore.setState({ contextMenu: null });
  const pick = (action: () => unknown) => () => {
    close();
    void action();
  };
  const meta = node.metadata;
  return (
    <MenuBox label="节点菜单" className="absolute" style={{ left: at.x, top: at.y }} onClose={close}>
      <MenuItem label="复制" onPick={pick(() => copyNode(canvasId, node.id))} />
      {!readOnly && (
        <>
          <MenuItem label="重命名" onPick={pick(() => renameNode(canvasId, node))} />
          {canClear(node) && <MenuItem label="清空内容" onPick={pick(() => clearNode(canvasId, node.id))} />}
          {canMarkParam(node) && <MenuItem label={meta.workflowParam ? '取消入参标记' : '标记为入参'} onPick={pick(() => toggleFlag(canvasId, node.id, 'workflowParam'))} />}
          {canMarkOutput(node) && <MenuItem label={meta.workflowOutput ? '取消输出标记' : '标记为输出结果'} onPick={pick(() => toggleFlag(canvasId, node.id, 'workflowOutput'))} />}
          {meta.status === 'error' && node.type === 'image' && <MenuItem label="重试" onPick={pick(() => retryImage(canvasId, node.id))} />}
          {node.type === 'config' && runFrom && <MenuItem label="从此节点运行工作流" onPick={pick(() => runFrom(node.id))} />}
          <MenuItem label="删除" onPick={pick(() => removeNode(canvasId, node.id))} />
        </>
      )}
    </MenuBox>
  );
}
