import { nanoid } from 'nanoid';
import { fileRawUrl } from '../../shell/api';
import { deviceFileId } from '../generation/deviceRefs';
import { deviceBackend, type StorageBackend } from './backend';
import { dedupUpload } from './dedupUpload';
import { mediaExtension, pictureExtension } from './storeNames';

export const MEASURE_LIMIT_MS = 3000;
const PICTURE_DEFAULT = { width: 1024, height: 1024 };
const VIDEO_DEFAULT = { width: 1280, height: 720 };

export type MediaKind = 'image' | 'video' | 'audio';

/** A stored picture or clip as canvas nodes keep it: the key persists, the address is rebuilt. */
export interface StoredMedia {
  url: string;
  storageKey: string;
  bytes: number;
  mimeType: string;
  width?: number;
  height?: number;
  durationMs?: number;
}

interface Measured {
  width?: number;
  height?: number;
  durationMs?: number;
}

/**
 * Size and duration read by an off-page element from an object URL (never a decode of the whole
 * file in script); gives up after 3 s with nothing. A clip whose duration is not known yet is
 * sought far ahead, which makes the element find its end.
 */
export function measureMedia(blob: Blob, kind: MediaKind): Promise<Measured> {
  return new Promise((resolve) => {
    const url = URL.createObjectURL(blob);
    let settled = false;
    const finish = (value: Measured) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      URL.revokeObjectURL(url);
      resolve(value);
    };
    const timer = setTimeout(() => finish({}), MEASURE_LIMIT_MS);
    if (kind === 'image') {
      const image = new Image();
      image.onload = () => finish({ width: image.naturalWidth, height: image.naturalHeight });
      image.onerror = () => finish({});
      image.src = url;
      return;
    }
    const element = document.createElement(kind);
    element.preload = 'metadata';
    const report = () => {
      const durationMs = Number.isFinite(element.duration) ? Math.round(element.duration * 1000) : undefined;
      const video = element as HTMLVideoElement;
      finish(kind === 'video' ? { width: video.videoWidth, height: video.videoHeight, durationMs } : { durationMs });
    };
    element.onloadedmetadata = () => {
      if (Number.isFinite(element.duration)) return report();
      element.ontimeupdate = () => {
        element.ontimeupdate = null;
        element.currentTime = 0;
        report();
      };
      element.currentTime = 1e101;
    };
    element.onerror = () => finish({});
    element.src = url;
  });
}

const uploadName = (blob: Blob, kind: MediaKind) =>
  kind === 'image' ? `canvas-${nanoid(10)}.${pictureExtension(blob.type)}` : `canvas-${kind}-${nanoid(10)}.${mediaExtension(blob.type)}`;

function withDefaults(kind: MediaKind, measured: Measured): Measured {
  if (kind === 'audio') return measured;
  const fallback = kind === 'image' ? PICTURE_DEFAULT : VIDEO_DEFAULT;
  const known = (measured.width ?? 0) > 0 && (measured.height ?? 0) > 0;
  return { ...measured, ...(known ? {} : fallback) };
}

/**
 * Stores a picture or clip as a device file (the same bytes upload once) and answers its record.
 * The blob itself is uploaded: nothing holds a second copy of its bytes.
 */
export async function storeMedia(blob: Blob, kind: MediaKind, backend: StorageBackend = deviceBackend): Promise<StoredMedia> {
  const [id, measured] = await Promise.all([dedupUpload(backend, blob, uploadName(blob, kind)), measureMedia(blob, kind)]);
  return {
    url: fileRawUrl(id),
    storageKey: `file:${id}`,
    bytes: blob.size,
    mimeType: blob.type || (kind === 'image' ? 'image/png' : kind === 'video' ? 'video/mp4' : 'audio/mpeg'),
    ...withDefaults(kind, measured),
  };
}

/**
 * A reference that already lives on the device is never uploaded again: `file:` keys and device
 * addresses are reported with 0 bytes and an assumed type.
 */
export function alreadyStored(reference: string, kind: Exclude<MediaKind, 'audio'>): StoredMedia | null {
  const id = reference.startsWith('file:') ? reference.slice('file:'.length) : deviceFileId(reference);
  if (!id) return null;
  return { url: fileRawUrl(id), storageKey: `file:${id}`, bytes: 0, mimeType: kind === 'image' ? 'image/png' : 'video/mp4' };
}
