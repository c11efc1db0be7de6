// Generation records on the device: one key-value store per workbench.
import { createKvStore, type KvStore } from '../storage/kvStore';
import { deviceBackend } from '../storage/backend';

export const IMAGE_LOGS = 'image_generation_logs';
export const VIDEO_LOGS = 'video_generation_logs';

export const recordStore = (name: typeof IMAGE_LOGS | typeof VIDEO_LOGS): KvStore => createKvStore(deviceBackend, name);

/** Every entry of a store, read by `read`; entries it refuses are left out. */
export async function readAll<T>(store: KvStore, read: (value: unknown) => T | null): Promise<T[]> {
  const found: T[] = [];
  await store.iterate((value) => {
    const record = read(value);
    if (record) found.push(record);
    return undefined;
  });
  return found;
}
