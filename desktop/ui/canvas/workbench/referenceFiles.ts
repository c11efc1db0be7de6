// Reading and storing the files a workbench takes as references.
import { nanoid } from 'nanoid';
import { blobDataUrl } from '../../shared/dataUrl';
import { measureMedia, storeMedia } from '../storage/media';
import type { ReferencePicture } from './imageRecords';
import type { StoredClip } from './videoRecords';

/** A reference clip; `blob` is the picked file itself, held for the request and never copied. */
export type ClipReference = StoredClip & { name: string; type: string; blob?: Blob };

const fileName = (file: Blob): string => (file as File).name ?? '';

/**
 * Pictures as data URLs, each also stored on the device when it can be (kept without a key
 * otherwise); the file itself stays for the thumbnail.
 */
export async function readPictures(files: readonly Blob[], name: (index: number) => string): Promise<ReferencePicture[]> {
  const pictures: ReferencePicture[] = [];
  for (const [i, file] of files.entries()) {
    const dataUrl = await blobDataUrl(file);
    const stored = await storeMedia(file, 'image').catch(() => null);
    pictures.push({ id: nanoid(), name: fileName(file) || name(i), type: file.type, dataUrl, storageKey: stored?.storageKey, blob: file });
  }
  return pictures;
}

/** The length of each audio file, 0 when it cannot be read (so it never passes the length rule). */
export const audioLengths = (files: readonly Blob[]): Promise<Array<{ file: Blob; durationMs: number }>> =>
  Promise.all(files.map(async (file) => ({ file, durationMs: (await measureMedia(file, 'audio')).durationMs ?? 0 })));

/** Clips stored on the device one at a time; a clip that cannot be stored keeps only its file. */
export async function readClips(files: readonly Blob[], kind: 'video' | 'audio'): Promise<ClipReference[]> {
  const clips: ClipReference[] = [];
  for (const file of files) {
    const stored = await storeMedia(file, kind).catch(() => null);
    clips.push({
      id: nanoid(),
      name: fileName(file),
      type: file.type,
      blob: file,
      url: stored?.url ?? '',
      storageKey: stored?.storageKey,
      bytes: file.size,
      width: stored?.width,
      height: stored?.height,
      durationMs: stored?.durationMs,
    });
  }
  return clips;
}
