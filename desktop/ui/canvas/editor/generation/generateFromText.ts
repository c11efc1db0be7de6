import { notices } from '../../../shell/state';
import { nodeTypeDefinition } from '../../documents/nodeTypes';
import { nodeCentredAt } from '../state/addNode';
import { editCanvas, latestCanvas } from '../state/canvasEdits';
import { generationOf } from './params';
import { useEditorStore } from '../state/editorStore';

export const TEXT_GENERATE_TITLE = '生成下游产出(图/视频/音频由下游节点决定)';
export const EMPTY_TEXT_WARNING = '文本节点为空，无法生图';
const MEDIA = new Set(['image', 'video', 'audio']);

/**
 * A text node's "生成": downstream media nodes generate (through the tool-bar hook); without any,
 * a config node is created right of the text, fed by it, and its panel opens.
 */
export function generateFromText(canvasId: string, textId: string): void {
  const record = latestCanvas(canvasId);
  const text = record?.nodes.find((n) => n.id === textId);
  if (!record || !text) return;
  const downstream = new Set(record.connections.filter((c) => c.fromNodeId === textId).map((c) => c.toNodeId));
  const media = record.nodes.filter((n) => downstream.has(n.id) && MEDIA.has(n.type));
  const run = useEditorStore.getState().runGeneration;
  if (media.length > 0) {
    for (const node of media) run?.(canvasId, { nodeId: node.id, mode: node.type, prompt: generationOf(node.metadata).prompt ?? '' });
    return;
  }
  const content = typeof text.metadata.content === 'string' ? text.metadata.content : '';
  if (!content.trim()) {
    notices.info(EMPTY_TEXT_WARNING);
    return;
  }
  const { width } = nodeTypeDefinition('config');
  const config = nodeCentredAt('config', { x: text.position.x + text.width + 96 + width / 2, y: text.position.y + text.height / 2 });
  config.metadata = { ...config.metadata, composerContent: '' };
  const done = editCanvas(canvasId, (latest) => ({
    nodes: [...latest.nodes.map((n) => (n.id === textId ? { ...n, metadata: { ...n.metadata, content, prompt: content, status: 'success' as const } } : n)), config],
    connections: [...latest.connections, { id: `${textId}-${config.id}`, fromNodeId: textId, toNodeId: config.id }],
  }));
  if (done) useEditorStore.setState({ selectedNodeIds: [config.id], dialogNodeId: config.id });
}
