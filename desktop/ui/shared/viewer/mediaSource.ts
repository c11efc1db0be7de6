// Where a video or audio file plays from: the relay's object store, the device stream, then the
// bytes fetched with the device's headers.

export type MediaSource = 'oss' | 'stream' | 'blob' | 'failed';

/** A stream that has not started playing by then counts as failed. */
export const STREAM_START_LIMIT_MS = 15_000;

export function firstMediaSource(relay: boolean, ossUrl: string | undefined): MediaSource {
  return relay && ossUrl ? 'oss' : 'stream';
}

export function nextMediaSource(current: MediaSource): MediaSource {
  if (current === 'oss') return 'stream';
  if (current === 'stream') return 'blob';
  return 'failed';
}

/** "视频加载中… 40%": progress against Content-Length, else the file's size. */
export function mediaLoadingText(kind: 'video' | 'audio', loaded: number, contentLength: number, size: number | undefined): string {
  const head = kind === 'video' ? '视频加载中…' : '音频加载中…';
  const total = contentLength || size || 0;
  return total > 0 ? `${head} ${Math.min(100, Math.round((loaded / total) * 100))}%` : head;
}
