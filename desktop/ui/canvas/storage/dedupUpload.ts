import { sha256Hex } from '../../shared/sha256';
import type { StorageBackend } from './backend';
import { dedupKey } from './storeNames';

async function hashOrNothing(blob: Blob): Promise<string | null> {
  try {
    return await sha256Hex(blob);
  } catch {
    return null; // no digest, no de-duplication: the upload still goes through
  }
}

async function knownFileId(backend: StorageBackend, key: string): Promise<string | null> {
  try {
    const entry = await backend.kvGet(key);
    const id = entry.found && typeof entry.value === 'string' ? entry.value : '';
    if (!id) return null;
    // the file may have been deleted since the record was written
    return (await backend.probeFile(id)) === 404 ? null : id;
  } catch {
    return null;
  }
}

/** Uploads `blob` unless a file with the same bytes is already on the device; gives the file id. */
export async function dedupUpload(backend: StorageBackend, blob: Blob, name: string): Promise<string> {
  const hash = await hashOrNothing(blob);
  const key = hash ? dedupKey(hash) : null;
  const known = key ? await knownFileId(backend, key) : null;
  if (known) return known;
  const id = await backend.upload(blob, name);
  if (key) await backend.kvSet(key, id).catch(() => {});
  return id;
}
