/** The device app that holds every canvas record and index. */
export const CANVAS_APP_ID = 'infinite-canvas';
export const DEFAULT_DATABASE = 'infinite-canvas';
export const DEFAULT_STORE = 'app_state';
export const BLOB_STORES = ['image_files', 'media_files'] as const;

export function storeName(database = DEFAULT_DATABASE, store = DEFAULT_STORE): string {
  return database === DEFAULT_DATABASE ? store : `${database}__${store}`;
}

export const recordKey = (store: string, key: string): string => `${store}::${key}`;
export const indexKey = (store: string): string => `${store}::__index__`;
export const dedupKey = (sha256Hex: string): string => `content_dedup::${sha256Hex.toLowerCase()}`;

const MAX_FILE_NAME = 120;

/** Device file name for a blob-store key: only letters, digits, "_", "." and "-". */
export function blobFileName(key: string): string {
  const name = key.replace(/[^A-Za-z0-9_.-]+/g, '_').slice(0, MAX_FILE_NAME);
  return name || 'blob';
}

export function pictureExtension(mime: string): string {
  if (/jpe?g/.test(mime)) return 'jpg';
  if (mime.includes('webp')) return 'webp';
  if (mime.includes('gif')) return 'gif';
  return 'png';
}

export function mediaExtension(mime: string): string {
  if (mime.includes('webm')) return 'webm';
  if (mime.includes('wav')) return 'wav';
  if (mime.includes('ogg')) return 'ogg';
  if (mime.includes('mpeg') || mime.includes('mp3')) return 'mp3';
  if (mime.startsWith('audio/')) return 'm4a';
  return 'mp4';
}
