import { fileRawUrl } from '../../../shell/api';
import { isDesktop } from '../../../shell/host';
import { readClipboardImage, readClipboardText } from '../../../shell/host/plugins';
import { rgbaToPng } from '../../../shared/media/rgbaPng';
import { notices } from '../../../shell/state';
import { makeNode, nodeTypeDefinition } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { deviceBackend } from '../../storage/backend';
import { dedupUpload } from '../../storage/dedupUpload';
import { editNodes } from '../state/canvasEdits';
import { useEditorStore } from '../state/editorStore';
import { pastedNodeId } from '../state/paste';
import { droppedKind, droppedSize, dropPosition, type DroppedKind } from './drop';
import type { Point } from './viewport';

export const CLIPBOARD_IMAGE_NAME = 'clipboard-image.png';
export const CLIPBOARD_TEXT_TITLE = '剪切板文本';

async function naturalSize(file: Blob, kind: DroppedKind): Promise<{ width: number; height: number } | null> {
  if (kind === 'image') {
    const bitmap = await createImageBitmap(file).catch(() => null);
    if (!bitmap) return null;
    const size = { width: bitmap.width, height: bitmap.height };
    bitmap.close();
    return size;
  }
  if (kind !== 'video') return null;
  const url = URL.createObjectURL(file);
  try {
    return await new Promise((resolve) => {
      const video = document.createElement('video');
      video.preload = 'metadata';
      video.onloadedmetadata = () => resolve(video.videoWidth > 0 ? { width: video.videoWidth, height: video.videoHeight } : null);
      video.onerror = () => resolve(null);
      video.src = url;
    });
  } finally {
    URL.revokeObjectURL(url);
  }
}

/** Stores one file on the device (once per content) and gives the node's media fields. */
async function storedMedia(file: Blob, name: string, kind: DroppedKind) {
  const [id, natural] = await Promise.all([dedupUpload(deviceBackend, file, name), naturalSize(file, kind)]);
  return {
    natural,
    metadata: {
      content: fileRawUrl(id),
      storageKey: `file:${id}`,
      mimeType: file.type,
      bytes: file.size,
      status: 'success' as const,
      ...(natural ? { naturalWidth: natural.width, naturalHeight: natural.height } : {}),
    },
  };
}

/** Puts a file into an existing node, replacing its media (the node keeps its place and title). */
export async function replaceNodeMedia(canvasId: string, nodeId: string, file: Blob, name: string, kind: DroppedKind): Promise<void> {
  const { metadata } = await storedMedia(file, name, kind);
  editNodes(canvasId, (nodes) => nodes.map((n) => (n.id === nodeId ? { ...n, metadata: { ...n.metadata, ...metadata, errorDetails: undefined } } : n)));
}

async function nodeForFile(file: Blob, name: string, kind: DroppedKind, position: Point, index: number, now: number): Promise<CanvasNode> {
  const { natural, metadata } = await storedMedia(file, name, kind);
  const node = makeNode(kind, pastedNodeId(kind, now, index), position, metadata);
  node.title = name;
  const defaults = nodeTypeDefinition('audio');
  Object.assign(node, droppedSize(kind, natural, { width: defaults.width, height: defaults.height }));
  return node;
}

/** Adds files from a point, each next one 40 further; files the canvas cannot show are skipped. */
export async function addFilesAt(canvasId: string, files: { blob: Blob; name: string }[], origin: Point): Promise<CanvasNode[]> {
  const accepted = files.flatMap((f) => {
    const kind = droppedKind(f.blob.type, f.name);
    return kind ? [{ ...f, kind }] : [];
  });
  const now = Date.now();
  const settled = await Promise.allSettled(accepted.map((f, i) => nodeForFile(f.blob, f.name, f.kind, dropPosition(origin, i), i, now)));
  const nodes = settled.flatMap((r) => (r.status === 'fulfilled' ? [r.value] : []));
  const failed = settled.find((r): r is PromiseRejectedResult => r.status === 'rejected');
  if (failed) notices.error('上传失败', failed.reason instanceof Error ? failed.reason.message : String(failed.reason));
  if (nodes.length === 0) return [];
  editNodes(canvasId, (list) => [...list, ...nodes]);
  const opens = nodes.find((n) => n.type !== 'audio');
  useEditorStore.setState({ selectedNodeIds: nodes.map((n) => n.id), dialogNodeId: opens?.id ?? null });
  return nodes;
}

async function hostClipboard(): Promise<{ image?: Blob; text?: string }> {
  const image = await readClipboardImage().then(rgbaToPng, () => null);
  if (image) return { image };
  return { text: await readClipboardText().catch(() => '') };
}

async function browserClipboard(): Promise<{ image?: Blob; text?: string }> {
  try {
    for (const item of await navigator.clipboard.read()) {
      const type = item.types.find((t) => t.startsWith('image/'));
      if (type) return { image: await item.getType(type) };
    }
  } catch {
    // no permission or nothing readable: fall back to text
  }
  return { text: await navigator.clipboard.readText().catch(() => '') };
}

/** Ctrl/Cmd+V with nothing copied: the system clipboard's image, else its text, at the view centre. */
export async function pasteSystemClipboard(canvasId: string, centre: Point): Promise<void> {
  const { image, text } = isDesktop() ? await hostClipboard() : await browserClipboard();
  if (image) {
    const [node] = await addFilesAt(canvasId, [{ blob: new Blob([image], { type: image.type || 'image/png' }), name: CLIPBOARD_IMAGE_NAME }], centre);
    if (node) notices.success('已从剪切板添加图片');
    return;
  }
  if (!text || !text.trim()) return;
  const node = makeNode('text', pastedNodeId('text', Date.now(), 0), centre, { content: text, status: 'success' });
  node.title = text.trim().slice(0, 32) || CLIPBOARD_TEXT_TITLE;
  node.position = { x: centre.x - node.width / 2, y: centre.y - node.height / 2 };
  if (editNodes(canvasId, (list) => [...list, node])) {
    useEditorStore.setState({ selectedNodeIds: [node.id] });
    notices.success('已从剪切板添加文本');
  }
}
