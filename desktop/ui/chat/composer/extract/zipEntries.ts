// Reads the entries of a zip-based document, refusing archives that would unpack past the limits.
import { unzipSync } from 'fflate';

export const ZIP_MAX_BYTES = 50 * 1024 * 1024;
export const ZIP_MAX_ENTRIES = 2000;

class TooLarge extends Error {}

/** The wanted entries as text, or undefined for an archive past the limits or unreadable. */
export function readZipTexts(bytes: Uint8Array, wanted: (name: string) => boolean): Map<string, string> | undefined {
  let entries = 0;
  let total = 0;
  try {
    // sizes are the declared ones: each entry is inflated into a buffer of exactly that size
    const files = unzipSync(bytes, {
      filter: (file) => {
        entries++;
        total += file.originalSize;
        if (entries > ZIP_MAX_ENTRIES || total > ZIP_MAX_BYTES) throw new TooLarge();
        return wanted(file.name);
      },
    });
    const decoder = new TextDecoder();
    return new Map(Object.entries(files).map(([name, data]) => [name, decoder.decode(data)]));
  } catch {
    return undefined;
  }
}
