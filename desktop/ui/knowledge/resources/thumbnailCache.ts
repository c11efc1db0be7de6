// Video thumbnails kept in the browser: one image blob per file version. A miss fetches the
// thumbnail, then the poster, with the device's credentials, and keeps the first image reply.
// Cache errors are ignored; a failed database open is tried again on the next use.
import { openDB, type IDBPDatabase } from 'idb';
import { fetchBytes, posterUrl, thumbUrl } from '../../shell/api';

const DB_NAME = 'quillmar-thumbnails';
const STORE = 'thumbs';

let opening: Promise<IDBPDatabase> | null = null;

function database(): Promise<IDBPDatabase> {
  opening ??= openDB(DB_NAME, 1, { upgrade: (db) => void db.createObjectStore(STORE) }).catch((error) => {
    opening = null;
    throw error;
  });
  return opening;
}

export const thumbKey = (file: { id: string; updated_at?: string }) => `${file.id}@${file.updated_at ?? ''}`;

async function cached(key: string): Promise<Blob | undefined> {
  try {
    return (await (await database()).get(STORE, key)) as Blob | undefined;
  } catch {
    return undefined;
  }
}

async function remember(key: string, blob: Blob): Promise<void> {
  try {
    await (await database()).put(STORE, blob, key);
  } catch {
    // a full or missing cache only costs a fetch next time
  }
}

export type ImageFetch = (url: string) => Promise<{ ok: boolean; type: string; blob: Blob }>;

/** The thumbnail image of a video file, or null when neither address gives an image. */
export async function videoThumbnail(file: { id: string; updated_at?: string }, fetchImage: ImageFetch = fetchBytes): Promise<Blob | null> {
  const key = thumbKey(file);
  const hit = await cached(key);
  if (hit) return hit;
  for (const url of [thumbUrl(file.id), posterUrl(file.id)]) {
    try {
      const reply = await fetchImage(url);
      if (reply.ok && reply.type.startsWith('image/')) {
        await remember(key, reply.blob);
        return reply.blob;
      }
    } catch {
      // try the next address
    }
  }
  return null;
}

/** Forgets the open database (tests start from a fresh one). */
export function resetThumbnailDatabase(): void {
  opening = null;
}
