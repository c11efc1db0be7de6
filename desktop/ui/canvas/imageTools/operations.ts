// The tools' results: pictures stored as device files before they enter the canvas.
import { readAiConfig } from '../ai/configStore';
import { DEFAULT_MODEL_IDS } from '../ai/defaults';
import type { CanvasNode } from '../documents/types';
import { fitInside } from '../editor/board/drop';
import { syncPlaceholders } from '../editor/generation/syncPlaceholders';
import { updateNode } from '../editor/state/canvasEdits';
import { storeMedia } from '../storage/media';
import { fetchDeviceBlob } from '../../shell/api/byteFetch';
import { lastframeUrl } from '../../shell/api/mediaUrls';
import { cropRegion, croppedNodeSize, type CropRect } from './crop';
import type { LoadedPicture } from './picture';
import { addNodes, buildNode, newNodeId } from './place';
import { besideCentred, nextShotPrompt, resultPosition, REVERSE_PROMPT_INSTRUCTION, reversePromptConfigPrompt } from './promptNodes';
import { regionPng, upscalePng } from './render';
import { splitTiles, tileNodeLayout, type SplitSettings } from './split';
import { upscaleOutput, type UpscaleAlgorithm } from './upscale';

const pictureMetadata = (stored: { url: string; storageKey: string; mimeType: string; width?: number; height?: number }, prompt?: unknown) => ({
  content: stored.url,
  storageKey: stored.storageKey,
  mimeType: stored.mimeType,
  status: 'success' as const,
  naturalWidth: stored.width,
  naturalHeight: stored.height,
  ...(typeof prompt === 'string' && prompt ? { prompt } : {}),
});

export async function cropToNode(canvasId: string, source: CanvasNode, picture: LoadedPicture, rect: CropRect | null): Promise<void> {
  const region = cropRegion(rect, picture);
  const stored = await storeMedia(await regionPng(picture.bitmap, region), 'image');
  const size = croppedNodeSize(source.width, region);
  const node = buildNode({ type: 'image', title: 'Cropped Image', position: resultPosition({ x: source.position.x, y: source.position.y, width: source.width }), ...size, metadata: pictureMetadata(stored, source.metadata.prompt) });
  addNodes(canvasId, [node], [[source.id, node.id]], [node.id], node.id);
}

/** Cuts the tiles row by row and adds them as a grid; answers the tile count. */
export async function splitToNodes(canvasId: string, source: CanvasNode, picture: LoadedPicture, settings: SplitSettings): Promise<number> {
  const tiles = splitTiles(settings, picture);
  const grid = { rows: settings.rows, columns: settings.columns };
  const nodes: CanvasNode[] = [];
  for (const [i, tile] of tiles.entries()) {
    const stored = await storeMedia(await regionPng(picture.bitmap, tile), 'image');
    const layout = tileNodeLayout({ ...source.position, width: source.width, height: source.height, title: source.title }, grid, tile);
    nodes.push(buildNode({ type: 'image', title: layout.title, position: { x: layout.x, y: layout.y }, width: layout.width, height: layout.height, metadata: pictureMetadata(stored) }, newNodeId('image', i)));
  }
  addNodes(canvasId, nodes, nodes.map((n) => [source.id, n.id]), nodes.map((n) => n.id));
  return nodes.length;
}

export async function upscaleToNode(canvasId: string, source: CanvasNode, picture: LoadedPicture, target: number, algorithm: UpscaleAlgorithm): Promise<void> {
  const output = upscaleOutput(picture, target);
  const stored = await storeMedia(await upscalePng(picture.bitmap, output, algorithm), 'image');
  const size = fitInside(output, 640);
  const node = buildNode({ type: 'image', title: 'Upscaled Image', position: resultPosition({ x: source.position.x, y: source.position.y, width: source.width }), ...size, metadata: pictureMetadata(stored, source.metadata.prompt) });
  addNodes(canvasId, [node], [[source.id, node.id]], [node.id], node.id);
}

const hasContent = (node: CanvasNode) => typeof node.metadata.content === 'string' && node.metadata.content !== '';

/** A text node with the instruction and a text-mode config node reading the picture and the text. */
export function reversePrompt(canvasId: string, source: CanvasNode): string | null {
  if (!hasContent(source)) return '图片节点为空，无法反推提示词';
  const textSize = { width: 340, height: 240 };
  const text = buildNode({
    type: 'text',
    title: '反推提示词',
    position: besideCentred({ ...source.position, width: source.width, height: source.height }, textSize),
    ...textSize,
    metadata: { content: REVERSE_PROMPT_INSTRUCTION, prompt: REVERSE_PROMPT_INSTRUCTION, status: 'success', fontSize: 14 },
  });
  const configSize = { width: 340, height: 240 };
  const config = buildNode({
    type: 'config',
    title: '反推提示词配置',
    position: besideCentred({ ...text.position, width: text.width, height: text.height }, configSize),
    ...configSize,
    metadata: { generationMode: 'text', model: readAiConfig().textModel || DEFAULT_MODEL_IDS.text, count: 1, composerContent: reversePromptConfigPrompt(source.id, text.id) },
  });
  addNodes(canvasId, [text, config], [[source.id, config.id], [text.id, config.id]], [config.id], config.id);
  return null;
}

const deviceFileIdOf = (node: CanvasNode): string | null => {
  const key = node.metadata.storageKey;
  return typeof key === 'string' && key.startsWith('file:') ? key.slice('file:'.length) : null;
};

/** "接下一镜": a frame node from the video's last frame and a video config node continuing from it. */
export async function nextShot(canvasId: string, video: CanvasNode): Promise<string | null> {
  if (!hasContent(video)) return '视频节点为空,无法取尾帧';
  const fileId = deviceFileIdOf(video);
  if (!fileId) return '视频还没同步到资源库,稍候再试';
  const frameSize = fitInside({ width: 1280, height: 720 }, 640);
  const frame = buildNode({ type: 'image', title: '上一镜尾帧', position: resultPosition({ ...video.position, width: video.width }), ...frameSize, metadata: { status: 'loading', tailframeSourceNodeId: video.id } });
  const config = buildNode({
    type: 'config',
    title: '下一镜配置',
    position: resultPosition({ ...frame.position, width: frame.width }),
    width: 340,
    height: 240,
    metadata: { generationMode: 'video', model: readAiConfig().videoModel || DEFAULT_MODEL_IDS.video, count: 1, videoScene: 'i2v', composerContent: nextShotPrompt(frame.id) },
  });
  addNodes(canvasId, [frame, config], [[video.id, frame.id], [frame.id, config.id]], [config.id]);
  syncPlaceholders(canvasId, config.id);
  try {
    const stored = await storeMedia(await fetchDeviceBlob(lastframeUrl(fileId)), 'image');
    const size = fitInside(stored.width && stored.height ? { width: stored.width, height: stored.height } : { width: 1280, height: 720 }, 640);
    updateNode(canvasId, frame.id, (n) => ({ ...n, ...size, metadata: { ...n.metadata, ...pictureMetadata(stored) } }));
    return null;
  } catch (error) {
    const message = error instanceof Error && error.message ? error.message : '尾帧抽取失败';
    updateNode(canvasId, frame.id, (n) => ({ ...n, metadata: { ...n.metadata, status: 'error', errorDetails: message } }));
    return message;
  }
}
