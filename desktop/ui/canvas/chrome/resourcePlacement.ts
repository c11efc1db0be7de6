// "从资源库" on the tool bar: documents are read from the device and their text extracted first.
import { fetchDeviceBlob } from '../../shell/api';
import { notices } from '../../shell/state';
import { extractText } from '../../shared/documentText/extractText';
import { pickKind, type ResourceFile } from '../../shared/resourcePicker/pickerRules';
import { opensDialog } from '../editor/state/addNode';
import { addNodes, buildNode, newNodeId } from '../imageTools/place';
import { resourceNodes } from './resourceInsert';

async function documentText(file: ResourceFile): Promise<string> {
  try {
    const blob = await fetchDeviceBlob(`file:${file.id}`);
    return await extractText(file.name, file.mime, new Uint8Array(await blob.arrayBuffer()));
  } catch {
    return '';
  }
}

export async function insertResources(canvasId: string, files: readonly ResourceFile[], centre: () => { x: number; y: number }): Promise<void> {
  const texts = new Map<string, string>();
  for (const file of files.filter((f) => pickKind(f) === 'document')) {
    const text = await documentText(file);
    if (text.trim()) texts.set(file.id, text);
    else notices.error(`未能读取「${file.name}」的文本内容`);
  }
  const nodes = resourceNodes(files, texts, centre()).map((spec, i) => buildNode(spec, newNodeId(spec.type, i)));
  if (!nodes.length) return;
  const only = nodes.length === 1 && nodes[0].type !== 'text' && opensDialog(nodes[0].type) ? nodes[0].id : null;
  addNodes(canvasId, nodes, [], nodes.map((n) => n.id), only);
}
