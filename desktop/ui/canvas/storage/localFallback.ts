import { readStored, removeStored, writeStored } from '../../shell/session/storage';

/** Browser-side copy used when the device cannot be reached. */
export interface LocalFallback {
  read(key: string): string | null;
  write(key: string, value: string): void;
  remove(key: string): void;
}

export const browserFallback: LocalFallback = { read: readStored, write: writeStored, remove: removeStored };
