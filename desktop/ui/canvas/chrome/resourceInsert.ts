// Device files picked from the resource library, put on the canvas: into a node (the first picture
// or clip replaces its content) or as new nodes in a row at the view centre.
import { fileRawUrl } from '../../shell/api/mediaUrls';
import { pickKind, type PickKind, type ResourceFile } from '../../shared/resourcePicker/pickerRules';
import type { NodeMetadata } from '../documents/types';
import { fitInside } from '../editor/board/drop';
import type { NewNode } from '../imageTools/place';

/** What the canvas takes from the library: pictures, clips and documents (as their text). */
export const CANVAS_RESOURCE_KINDS: readonly PickKind[] = ['image', 'video', 'document'];

const ROW_GAP = 24;
const TEXT_BOX = { width: 340, height: 240 };
// the library does not tell sizes: pictures are taken as square, clips as 16:9
const ASSUMED = { image: fitInside({ width: 1024, height: 1024 }, 640), video: fitInside({ width: 1280, height: 720 }, 420) };

const mediaMetadata = (file: ResourceFile): NodeMetadata => ({ content: fileRawUrl(file.id), storageKey: `file:${file.id}`, mimeType: file.mime, status: 'success' });

export function resourceContent(files: readonly ResourceFile[], nodeType: string): { title: string; metadata: NodeMetadata } | null {
  const file = files.find((f) => pickKind(f) === nodeType);
  if (!file) return null;
  return { title: file.name, metadata: mediaMetadata(file) };
}

/**
 * The nodes for picked files, side by side and centred on `centre`. Documents become text nodes
 * with their extracted text; a document whose text is missing or blank is left out.
 */
export function resourceNodes(files: readonly ResourceFile[], texts: ReadonlyMap<string, string>, centre: { x: number; y: number }): NewNode[] {
  const boxes: Omit<NewNode, 'position'>[] = [];
  for (const file of files) {
    const kind = pickKind(file);
    if (kind === 'image' || kind === 'video') boxes.push({ type: kind, title: file.name, ...ASSUMED[kind], metadata: mediaMetadata(file) });
    else if (kind === 'document' && texts.get(file.id)?.trim()) {
      const content = texts.get(file.id)!;
      boxes.push({ type: 'text', title: file.name, ...TEXT_BOX, metadata: { content, prompt: content, status: 'success' } });
    }
  }
  const total = boxes.reduce((sum, b) => sum + b.width, 0) + ROW_GAP * Math.max(0, boxes.length - 1);
  let x = centre.x - total / 2;
  return boxes.map((box) => {
    const node = { ...box, position: { x: Math.round(x), y: Math.round(centre.y - box.height / 2) } };
    x += box.width + ROW_GAP;
    return node;
  });
}
