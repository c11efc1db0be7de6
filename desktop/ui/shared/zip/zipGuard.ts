// The one reader of untrusted zip archives. The central directory is checked against the limits
// first, and every entry is inflated in small steps, counting the bytes that really come out, so an
// archive that lies about its sizes is refused before it can fill memory. Archives read from a
// file rather than from bytes in memory go through zipStream.ts on the same checks.
import { UnzipInflate, UnzipPassThrough } from 'fflate';

export interface ZipLimits {
  maxFileBytes: number;
  maxEntries: number;
  maxUnpackedBytes: number;
  /** One entry's unpacked size; the whole budget when not set. */
  maxEntryBytes?: number;
}

export const ZIP_LIMITS: ZipLimits = {
  maxFileBytes: 50 * 1024 * 1024,
  maxEntries: 10_000,
  maxUnpackedBytes: 256 * 1024 * 1024,
};

const GIB = 1024 * 1024 * 1024;
// Canvas and asset archives pack their media (a reference video alone may be 200 MiB): the one
// exception to the shared limits, with the same entry count and entry checks.
export const CANVAS_ZIP_LIMITS: ZipLimits = {
  maxFileBytes: 4 * GIB,
  maxEntries: 10_000,
  maxUnpackedBytes: 4 * GIB,
  maxEntryBytes: GIB,
};

/** How an archive is read. By default every entry counts towards the shared limits and names are UTF-8. */
export interface ZipReadOptions {
  limits?: ZipLimits;
  /**
   * Count the limits over the wanted entries only: each may hold at most `maxFileBytes`, and the
   * archive's own size is then not limited. Entries not wanted are never inflated.
   */
  limitWantedOnly?: boolean;
  /** Decodes a name; `utf8` tells whether the archive flags it as UTF-8. */
  decodeName?: (raw: Uint8Array, utf8: boolean) => string;
}

export type ZipError = 'file-too-large' | 'too-many-entries' | 'unpacked-too-large' | 'corrupt' | 'unsupported';
export type ZipResult<T> = { ok: true; value: T } | { ok: false; error: ZipError };

export interface ZipEntry {
  name: string;
  method: number;
  compressedSize: number;
  size: number;
  localHeaderOffset: number;
}

const EOCD_SIGNATURE = 0x06054b50;
const CENTRAL_SIGNATURE = 0x02014b50;
const LOCAL_SIGNATURE = 0x04034b50;
const ZIP64_MARK = 0xffffffff;
const INFLATE_STEP = 16 * 1024;

class Refused extends Error {
  constructor(readonly reason: ZipError) {
    super(reason);
  }
}

export const refuse = (reason: ZipError): never => {
  throw new Refused(reason);
};

export function failure(error: unknown): { ok: false; error: ZipError } {
  return { ok: false, error: error instanceof Refused ? error.reason : 'corrupt' };
}

function attempt<T>(work: () => T): ZipResult<T> {
  try {
    return { ok: true, value: work() };
  } catch (error) {
    return failure(error);
  }
}

function endOfCentralDirectory(view: DataView): number {
  // the record is 22 bytes plus a comment of up to 65,535
  const lowest = Math.max(0, view.byteLength - 22 - 0xffff);
  for (let at = view.byteLength - 22; at >= lowest; at--) {
    if (view.getUint32(at, true) === EOCD_SIGNATURE) return at;
  }
  return refuse('corrupt');
}

/** Bytes a reader needs from the archive's end to find its end-of-directory record. */
export const END_RECORD_SPAN = 22 + 0xffff;

function directoryRecord(tail: Uint8Array, limits: ZipLimits, perEntry = false): { start: number; count: number } {
  const view = new DataView(tail.buffer, tail.byteOffset, tail.byteLength);
  const eocd = endOfCentralDirectory(view);
  const count = view.getUint16(eocd + 10, true);
  const start = view.getUint32(eocd + 16, true);
  if (count === 0xffff || start === ZIP64_MARK) refuse('unsupported');
  if (!perEntry && count > limits.maxEntries) refuse('too-many-entries');
  return { start, count };
}

/**
 * Where the central directory starts, from `tail` (the archive's last bytes); an archive with
 * more entries than allowed is refused here, before its directory is read.
 */
export const directoryStart = (tail: Uint8Array, limits: ZipLimits): number => directoryRecord(tail, limits).start;

const utf8Names = new TextDecoder();
const UTF8_FLAG = 0x800;

/**
 * The entries of the central directory in `tail`, the archive's bytes from offset `base` to its
 * end, once the entry count and declared sizes fit the limits. With `limitWantedOnly`, only the
 * entries `counted` accepts count towards the limits and are kept.
 */
export function directoryEntries(
  tail: Uint8Array,
  base: number,
  limits: ZipLimits,
  options: ZipReadOptions = {},
  counted?: (name: string) => boolean,
): ZipEntry[] {
  const perEntry = options.limitWantedOnly === true && counted !== undefined;
  const { start, count } = directoryRecord(tail, limits, perEntry);
  const view = new DataView(tail.buffer, tail.byteOffset, tail.byteLength);
  const decode = options.decodeName ?? ((raw: Uint8Array) => utf8Names.decode(raw));
  const entries: ZipEntry[] = [];
  let declared = 0;
  for (let at = start - base, i = 0; i < count; i++) {
    if (at < 0 || at + 46 > tail.byteLength || view.getUint32(at, true) !== CENTRAL_SIGNATURE) refuse('corrupt');
    const nameLength = view.getUint16(at + 28, true);
    const entry: ZipEntry = {
      method: view.getUint16(at + 10, true),
      compressedSize: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true),
      localHeaderOffset: view.getUint32(at + 42, true),
      name: decode(tail.subarray(at + 46, at + 46 + nameLength), (view.getUint16(at + 8, true) & UTF8_FLAG) !== 0),
    };
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
    if (perEntry && (entry.name.endsWith('/') || !counted(entry.name))) continue;
    if (entry.size === ZIP64_MARK || entry.compressedSize === ZIP64_MARK || entry.localHeaderOffset === ZIP64_MARK) refuse('unsupported');
    if (perEntry && entry.size > limits.maxFileBytes) refuse('file-too-large');
    if (perEntry && entries.length + 1 > limits.maxEntries) refuse('too-many-entries');
    declared += entry.size;
    if (declared > limits.maxUnpackedBytes || entry.size > (limits.maxEntryBytes ?? limits.maxUnpackedBytes)) refuse('unpacked-too-large');
    entries.push(entry);
  }
  return entries;
}

function centralEntries(bytes: Uint8Array, options: ZipReadOptions, counted?: (name: string) => boolean): ZipEntry[] {
  const limits = options.limits ?? ZIP_LIMITS;
  if (!(options.limitWantedOnly && counted) && bytes.byteLength > limits.maxFileBytes) refuse('file-too-large');
  return directoryEntries(bytes, 0, limits, options, counted);
}

/** Where an entry's stored data starts, from the 30 bytes of its local header. */
export function localDataStart(header: Uint8Array, entry: ZipEntry): number {
  const view = new DataView(header.buffer, header.byteOffset, header.byteLength);
  if (header.byteLength < 30 || view.getUint32(0, true) !== LOCAL_SIGNATURE) refuse('corrupt');
  return entry.localHeaderOffset + 30 + view.getUint16(26, true) + view.getUint16(28, true);
}

function compressedData(bytes: Uint8Array, entry: ZipEntry): Uint8Array {
  const at = entry.localHeaderOffset;
  const start = localDataStart(bytes.subarray(at, at + 30), entry);
  const end = start + entry.compressedSize;
  if (end > bytes.byteLength) refuse('corrupt');
  return bytes.subarray(start, end);
}

/**
 * One entry's bytes fed in pieces. It may unpack to its declared size and no further; the
 * declared sizes already fit the archive's budget, so the real bytes do too. The output grows with
 * the bytes that really come out, never with what the directory declares.
 */
export class EntryDecoder {
  private readonly parts: Uint8Array[] = [];
  private filled = 0;
  private broken = false;
  private readonly decoder: UnzipInflate | UnzipPassThrough;

  /** With a `sink`, pieces go there as they come out instead of being kept. */
  constructor(
    private readonly entry: ZipEntry,
    private readonly sink?: (piece: Uint8Array) => void,
  ) {
    if (entry.method !== 0 && entry.method !== 8) refuse('unsupported');
    this.decoder = entry.method === 8 ? new UnzipInflate() : new UnzipPassThrough();
    this.decoder.ondata = (error, chunk) => this.take(error, chunk);
  }

  private take(error: Error | null, chunk: Uint8Array | null): void {
    if (this.broken || error || !chunk || this.filled + chunk.byteLength > this.entry.size) {
      this.broken = true;
      return;
    }
    // stored bytes are views of the caller's input; inflated ones are already fresh
    const piece = this.entry.method === 0 ? chunk.slice() : chunk;
    if (chunk.byteLength) {
      if (this.sink) this.sink(piece);
      else this.parts.push(piece);
    }
    this.filled += chunk.byteLength;
  }

  /** Compressed bytes in small steps: deflate expands at most ~1032:1, so one step cannot run far past the limit. */
  push(data: Uint8Array): void {
    for (let at = 0; at < data.byteLength && !this.broken; at += INFLATE_STEP) {
      this.decoder.push(data.subarray(at, Math.min(at + INFLATE_STEP, data.byteLength)), false);
    }
    if (this.broken) refuse('corrupt');
  }

  /** The entry's bytes once its input ended exactly at its declared size. */
  end(): Uint8Array[] {
    if (!this.broken) this.decoder.push(new Uint8Array(0), true);
    if (this.broken || this.filled !== this.entry.size) refuse('corrupt');
    return this.parts;
  }
}

function inflateParts(data: Uint8Array, entry: ZipEntry): Uint8Array[] {
  const decoder = new EntryDecoder(entry);
  decoder.push(data);
  return decoder.end();
}

function inflateEntry(data: Uint8Array, entry: ZipEntry): Uint8Array {
  const parts = inflateParts(data, entry);
  if (parts.length === 1) return parts[0];
  const out = new Uint8Array(entry.size);
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.byteLength;
  }
  return out;
}

/**
 * One entry of an archive whose limits already held (`listZipEntries`), inflated under the same
 * checks piece by piece, so a reader can act on its beginning before the rest is unpacked. Throws
 * on a breach; `failure` turns that into a `ZipError`.
 */
export function* entryPieces(bytes: Uint8Array, entry: ZipEntry): Generator<Uint8Array> {
  const pending: Uint8Array[] = [];
  const decoder = new EntryDecoder(entry, (piece) => pending.push(piece));
  const data = compressedData(bytes, entry);
  for (let at = 0; at < data.byteLength; at += INFLATE_STEP) {
    decoder.push(data.subarray(at, Math.min(at + INFLATE_STEP, data.byteLength)));
    yield* pending.splice(0);
  }
  decoder.end();
  yield* pending.splice(0);
}

/** The archive's entries as its central directory names them, once the limits hold. */
export function listZipEntries(bytes: Uint8Array, options: ZipReadOptions = {}): ZipResult<ZipEntry[]> {
  return attempt(() => centralEntries(bytes, options));
}

/** Every file name in the directory, with no limits but the directory's soundness (nothing is inflated). */
export function listZipNames(bytes: Uint8Array, options: ZipReadOptions = {}): ZipResult<string[]> {
  return attempt(() => {
    const names: string[] = [];
    centralEntries(bytes, { ...options, limitWantedOnly: true }, (name) => {
      names.push(name);
      return false;
    });
    return names;
  });
}

/** The wanted entries' bytes; directories are skipped. */
export function readZipEntries(bytes: Uint8Array, wanted: (name: string) => boolean, options: ZipReadOptions = {}): ZipResult<Map<string, Uint8Array>> {
  return attempt(() => {
    const files = new Map<string, Uint8Array>();
    for (const entry of centralEntries(bytes, options, wanted)) {
      if (entry.name.endsWith('/') || !wanted(entry.name)) continue;
      files.set(entry.name, inflateEntry(compressedData(bytes, entry), entry));
    }
    return files;
  });
}

/** The wanted entries decoded as UTF-8 text. */
export function readZipTexts(bytes: Uint8Array, wanted: (name: string) => boolean, options: ZipReadOptions = {}): ZipResult<Map<string, string>> {
  const read = readZipEntries(bytes, wanted, options);
  if (!read.ok) return read;
  const decoder = new TextDecoder();
  return { ok: true, value: new Map([...read.value].map(([name, data]) => [name, decoder.decode(data)])) };
}
