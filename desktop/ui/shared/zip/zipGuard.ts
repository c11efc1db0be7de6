// The one reader of untrusted zip archives. The central directory is checked against the limits
// first, and every entry is inflated in small steps, counting the bytes that really come out, so an
// archive that lies about its sizes is refused before it can fill memory.
import { Inflate } from 'fflate';

export const ZIP_LIMITS = {
  maxFileBytes: 50 * 1024 * 1024,
  maxEntries: 10_000,
  maxUnpackedBytes: 256 * 1024 * 1024,
} as const;

export type ZipError = 'file-too-large' | 'too-many-entries' | 'unpacked-too-large' | 'corrupt' | 'unsupported';
export type ZipResult<T> = { ok: true; value: T } | { ok: false; error: ZipError };

/** How an archive is read. By default every entry counts towards the limits and names are UTF-8. */
export interface ZipReadOptions {
  /**
   * Count the limits over the wanted entries only: each may hold at most `maxFileBytes`, and the
   * archive's own size is then not limited. Entries not wanted are never inflated.
   */
  limitWantedOnly?: boolean;
  /** Decodes a name; `utf8` tells whether the archive flags it as UTF-8. */
  decodeName?: (raw: Uint8Array, utf8: boolean) => string;
}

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
// at most this much compressed input per inflate step; deflate expands by at most ~1032:1
const INFLATE_STEP = 16 * 1024;

class Refused extends Error {
  constructor(readonly reason: ZipError) {
    super(reason);
  }
}

const refuse = (reason: ZipError): never => {
  throw new Refused(reason);
};

function attempt<T>(work: () => T): ZipResult<T> {
  try {
    return { ok: true, value: work() };
  } catch (error) {
    if (error instanceof Refused) return { ok: false, error: error.reason };
    return { ok: false, error: 'corrupt' };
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

const utf8Names = new TextDecoder();
const UTF8_FLAG = 0x800;

/** The directory's entries; with `counted`, only those it accepts count towards the limits and are kept. */
function centralEntries(bytes: Uint8Array, options: ZipReadOptions = {}, counted?: (name: string) => boolean): ZipEntry[] {
  const perEntry = options.limitWantedOnly === true && counted !== undefined;
  if (!perEntry && bytes.byteLength > ZIP_LIMITS.maxFileBytes) refuse('file-too-large');
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const eocd = endOfCentralDirectory(view);
  const count = view.getUint16(eocd + 10, true);
  const start = view.getUint32(eocd + 16, true);
  if (count === 0xffff || start === ZIP64_MARK) refuse('unsupported');
  if (!perEntry && count > ZIP_LIMITS.maxEntries) refuse('too-many-entries');
  const decode = options.decodeName ?? ((raw: Uint8Array) => utf8Names.decode(raw));
  const entries: ZipEntry[] = [];
  let declared = 0;
  for (let at = start, i = 0; i < count; i++) {
    if (at + 46 > bytes.byteLength || view.getUint32(at, true) !== CENTRAL_SIGNATURE) refuse('corrupt');
    const nameLength = view.getUint16(at + 28, true);
    const entry: ZipEntry = {
      method: view.getUint16(at + 10, true),
      compressedSize: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true),
      localHeaderOffset: view.getUint32(at + 42, true),
      name: decode(bytes.subarray(at + 46, at + 46 + nameLength), (view.getUint16(at + 8, true) & UTF8_FLAG) !== 0),
    };
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
    if (perEntry && (entry.name.endsWith('/') || !counted(entry.name))) continue;
    if (entry.size === ZIP64_MARK || entry.compressedSize === ZIP64_MARK || entry.localHeaderOffset === ZIP64_MARK) refuse('unsupported');
    if (perEntry && entry.size > ZIP_LIMITS.maxFileBytes) refuse('file-too-large');
    if (perEntry && entries.length + 1 > ZIP_LIMITS.maxEntries) refuse('too-many-entries');
    declared += entry.size;
    if (declared > ZIP_LIMITS.maxUnpackedBytes) refuse('unpacked-too-large');
    entries.push(entry);
  }
  return entries;
}

function compressedData(bytes: Uint8Array, entry: ZipEntry): Uint8Array {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const at = entry.localHeaderOffset;
  if (view.getUint32(at, true) !== LOCAL_SIGNATURE) refuse('corrupt');
  const start = at + 30 + view.getUint16(at + 26, true) + view.getUint16(at + 28, true);
  const end = start + entry.compressedSize;
  if (end > bytes.byteLength) refuse('corrupt');
  return bytes.subarray(start, end);
}

// Each entry may unpack to its declared size and no further; the declared sizes already fit the
// archive's budget, so the real bytes do too.
function inflateEntry(data: Uint8Array, entry: ZipEntry): Uint8Array {
  if (entry.method === 0) {
    if (data.byteLength !== entry.size) refuse('corrupt');
    return data.slice();
  }
  if (entry.method !== 8) refuse('unsupported');
  const out = new Uint8Array(entry.size);
  let filled = 0;
  const inflater = new Inflate((chunk) => {
    if (filled + chunk.byteLength > entry.size) refuse('corrupt');
    out.set(chunk, filled);
    filled += chunk.byteLength;
  });
  for (let at = 0; at < data.byteLength; at += INFLATE_STEP) {
    const end = Math.min(at + INFLATE_STEP, data.byteLength);
    inflater.push(data.subarray(at, end), end === data.byteLength);
  }
  if (data.byteLength === 0) inflater.push(data, true);
  if (filled !== entry.size) refuse('corrupt');
  return out;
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
export function readZipTexts(bytes: Uint8Array, wanted: (name: string) => boolean): ZipResult<Map<string, string>> {
  const read = readZipEntries(bytes, wanted);
  if (!read.ok) return read;
  const decoder = new TextDecoder();
  return { ok: true, value: new Map([...read.value].map(([name, data]) => [name, decoder.decode(data)])) };
}
