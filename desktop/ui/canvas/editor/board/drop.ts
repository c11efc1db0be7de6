import type { Point } from './viewport';

export const UPLOAD_ACCEPT = 'image/*,video/*,audio/mpeg,audio/wav,audio/x-wav,.mp3,.wav';
export const DROP_STEP = 40;
const IMAGE_BOX = 640;
const VIDEO_BOX = 420;
const ASSUMED_VIDEO = { width: 1280, height: 720 };

export type DroppedKind = 'image' | 'video' | 'audio';

/** The node type a file becomes, or null for files the canvas ignores. */
export function droppedKind(type: string, name: string): DroppedKind | null {
  if (type.startsWith('image/')) return 'image';
  if (type.startsWith('video/')) return 'video';
  if (type.startsWith('audio/') || /\.(mp3|wav)$/i.test(name)) return 'audio';
  return null;
}

/** Scales a size down to fit inside a square box, keeping its ratio. */
export function fitInside(size: { width: number; height: number }, box: number): { width: number; height: number } {
  const scale = Math.min(1, box / size.width, box / size.height);
  return { width: Math.round(size.width * scale), height: Math.round(size.height * scale) };
}

/** The box of a dropped file: pictures fitted in 640, videos in 420 (1280 × 720 when unknown). */
export function droppedSize(kind: DroppedKind, natural: { width: number; height: number } | null, audioSize: { width: number; height: number }) {
  if (kind === 'audio') return audioSize;
  if (kind === 'video') return fitInside(natural && natural.width > 0 && natural.height > 0 ? natural : ASSUMED_VIDEO, VIDEO_BOX);
  return fitInside(natural && natural.width > 0 && natural.height > 0 ? natural : { width: IMAGE_BOX, height: IMAGE_BOX }, IMAGE_BOX);
}

/** Each next file 40 further right and down from the drop point. */
export const dropPosition = (origin: Point, index: number): Point => ({ x: origin.x + index * DROP_STEP, y: origin.y + index * DROP_STEP });

const EXTENSION_TYPES: Record<string, string> = {
  png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', webp: 'image/webp', gif: 'image/gif', svg: 'image/svg+xml',
  mp4: 'video/mp4', webm: 'video/webm', mov: 'video/quicktime', mp3: 'audio/mpeg', wav: 'audio/wav',
};

/** Host drops give paths only: the type comes from the extension. */
export const typeFromPath = (path: string): string => EXTENSION_TYPES[path.split('.').pop()?.toLowerCase() ?? ''] ?? '';
