// What the context menu and the floating bar do to a node; edits go through the editor's history.
import { writeClipboardText } from '../../shell/host/plugins';
import { dialogs, notices } from '../../shell/state';
import { saveFileAs } from '../../shared/files/saveFile';
import { assetStore } from '../assets/deviceAssets';
import type { CanvasNode } from '../documents/types';
import { deleteNodes } from '../editor/state/deleteNodes';
import { editCanvas, latestCanvas, updateNode } from '../editor/state/canvasEdits';
import { useEditorStore } from '../editor/state/editorStore';
import { copySelection } from '../editor/state/paste';
import { pictureBlob } from '../imageTools/picture';
import { clearedMetadata, downloadName, nodeAsset } from './nodeActions';

export function removeNode(canvasId: string, nodeId: string): void {
  editCanvas(canvasId, (record) => {
    const { nodes, connections } = deleteNodes(record, [nodeId]);
    return { nodes, connections };
  });
  const { selectedNodeIds, dialogNodeId, onNodesRemoved } = useEditorStore.getState();
  useEditorStore.setState({ selectedNodeIds: selectedNodeIds.filter((id) => id !== nodeId), dialogNodeId: dialogNodeId === nodeId ? null : dialogNodeId });
  onNodesRemoved?.(canvasId);
}

export const clearNode = (canvasId: string, nodeId: string): boolean => updateNode(canvasId, nodeId, (n) => ({ ...n, metadata: clearedMetadata(n.metadata) }));

export const toggleFlag = (canvasId: string, nodeId: string, flag: 'workflowParam' | 'workflowOutput'): boolean =>
  updateNode(canvasId, nodeId, (n) => ({ ...n, metadata: { ...n.metadata, [flag]: !n.metadata[flag] } }));

export function copyNode(canvasId: string, nodeId: string): void {
  const record = latestCanvas(canvasId);
  if (record) useEditorStore.setState({ clipboard: copySelection(record.nodes, record.connections, [nodeId]) });
}

export async function renameNode(canvasId: string, node: CanvasNode): Promise<void> {
  const title = await dialogs.prompt('重命名节点', node.title, { placeholder: '节点名称(空图片节点建议命名为参数名,如「产品图」)' });
  if (title !== null && title.trim()) updateNode(canvasId, node.id, (n) => ({ ...n, title: title.trim().slice(0, 64) }));
}

export async function copyPrompt(node: CanvasNode): Promise<void> {
  const prompt = (node.metadata.prompt ?? '').trim();
  if (!prompt) {
    notices.info('暂无可复制的提示词');
    return;
  }
  await writeClipboardText(prompt);
  notices.success('提示词已复制');
}

const EMPTY_TEXTS: Record<string, string> = { text: '没有可保存的文本', video: '没有可保存的视频', image: '没有可保存的图片' };

export async function saveNodeAsset(node: CanvasNode): Promise<void> {
  const asset = nodeAsset(node);
  if (!asset) {
    notices.info(EMPTY_TEXTS[node.type] ?? '没有可保存的图片');
    return;
  }
  try {
    await assetStore.getState().addAsset(asset);
    notices.success('已加入我的资产');
  } catch (error) {
    notices.error(error instanceof Error ? error.message : String(error));
  }
}

export async function downloadNode(node: CanvasNode): Promise<void> {
  try {
    await saveFileAs(await pictureBlob(node), downloadName(node));
  } catch {
    notices.error('文件保存失败');
  }
}
