import { fetchDeviceBlob } from '../../shell/api';
import { storeMedia, type StoredMedia } from '../storage/media';
import { speechMime } from './speechValues';
import type { VideoResult } from './video/videoTasks';

const asVideo = (blob: Blob) => (blob.type.startsWith('video/') ? blob : new Blob([blob], { type: 'video/mp4' }));

/** A finished video as stored media; an address that cannot be fetched stays an address (no key, 0 bytes). */
export async function storeVideoResult(result: VideoResult, signal?: AbortSignal): Promise<StoredMedia> {
  if ('blob' in result) return storeMedia(asVideo(result.blob), 'video');
  if (!result.url) throw new Error('视频接口没有返回可播放的视频');
  let blob: Blob;
  try {
    blob = await fetchDeviceBlob(result.url, signal);
  } catch (error) {
    if (signal?.aborted) throw error;
    return { url: result.url, storageKey: '', bytes: 0, mimeType: 'video/mp4' };
  }
  return storeMedia(asVideo(blob), 'video');
}

/** Speech bytes as stored audio, typed by the format when they carry no audio type. */
export function storeAudioResult(blob: Blob, format = 'mp3'): Promise<StoredMedia> {
  return storeMedia(blob.type.startsWith('audio/') ? blob : new Blob([blob], { type: speechMime(format) }), 'audio');
}
