// The guard over an archive too big to hold twice (canvas media): the central directory is read
// from the file's end, then each wanted entry's own byte range is streamed through its decoder,
// counting what comes out. Entries are found by the directory's offsets, never by scanning the
// data for signatures, so stored media that happens to contain one is read whole.
import {
  END_RECORD_SPAN,
  EntryDecoder,
  directoryEntries,
  directoryStart,
  failure,
  localDataStart,
  refuse,
  type ZipEntry,
  type ZipLimits,
  type ZipResult,
} from './zipGuard';

// an honest directory of 10,000 entries takes a few MiB; a bigger one is not read into memory
const MAX_DIRECTORY_BYTES = 64 * 1024 * 1024;

const bytesOf = async (file: Blob, start: number, end?: number) => new Uint8Array(await file.slice(start, end).arrayBuffer());

async function fileEntries(file: Blob, limits: ZipLimits): Promise<ZipEntry[]> {
  if (file.size > limits.maxFileBytes) refuse('file-too-large');
  const endBase = Math.max(0, file.size - END_RECORD_SPAN);
  const end = await bytesOf(file, endBase);
  const start = directoryStart(end, limits);
  if (start >= endBase) return directoryEntries(end, endBase, limits);
  if (file.size - start > MAX_DIRECTORY_BYTES) refuse('corrupt');
  return directoryEntries(await bytesOf(file, start), start, limits);
}

async function readEntry(file: Blob, entry: ZipEntry): Promise<Blob> {
  const decoder = new EntryDecoder(entry);
  const dataStart = localDataStart(await bytesOf(file, entry.localHeaderOffset, entry.localHeaderOffset + 30), entry);
  const dataEnd = dataStart + entry.compressedSize;
  if (dataEnd > file.size) refuse('corrupt');
  const reader = file.slice(dataStart, dataEnd).stream().getReader();
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      decoder.push(value);
    }
  } catch (error) {
    reader.cancel().catch(() => undefined); // stop reading the file at the first breach
    throw error;
  }
  return new Blob(decoder.end() as BlobPart[]);
}

/** The wanted entries of an archive file as Blobs of their inflated bytes; directories are skipped. */
export async function readZipStream(file: Blob, wanted: (name: string) => boolean, limits: ZipLimits): Promise<ZipResult<Map<string, Blob>>> {
  try {
    const files = new Map<string, Blob>();
    for (const entry of await fileEntries(file, limits)) {
      if (entry.name.endsWith('/') || !wanted(entry.name)) continue;
      files.set(entry.name, await readEntry(file, entry));
    }
    return { ok: true, value: files };
  } catch (error) {
    return failure(error);
  }
}
