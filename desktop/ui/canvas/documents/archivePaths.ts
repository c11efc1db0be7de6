/** Names and paths inside canvas archives. */

export const sanitizeArchiveName = (text: string): string => text.replace(/[\\/:*?"<>|]/g, '_');

const PICTURE_AND_VIDEO: Array<[RegExp, string]> = [
  [/png/, 'png'],
  [/jpe?g/, 'jpg'],
  [/webp/, 'webp'],
  [/gif/, 'gif'],
  [/mp4/, 'mp4'],
  [/webm/, 'webm'],
];
const AUDIO: Array<[RegExp, string]> = [
  [/mpeg|mp3/, 'mp3'],
  [/wav/, 'wav'],
  [/ogg/, 'ogg'],
];

/** The file extension a MIME type names, if known; audio types only when asked for. */
export function mimeExtension(mime: string, withAudio: boolean): string | undefined {
  const table = withAudio ? [...PICTURE_AND_VIDEO, ...AUDIO] : PICTURE_AND_VIDEO;
  return table.find(([pattern]) => pattern.test(mime.toLowerCase()))?.[1];
}

export const archiveExtension = (mime: string, storageKey: string): string =>
  mimeExtension(mime, true) ?? (storageKey.startsWith('image:') ? 'png' : 'bin');

export const archiveFilePath = (canvasId: string, storageKey: string, mime: string): string =>
  `projects/${canvasId}/files/${sanitizeArchiveName(storageKey)}.${archiveExtension(mime, storageKey)}`;

export function canvasArchiveName(titles: string[]): string {
  if (titles.length === 1) return `${sanitizeArchiveName(titles[0].trim() || '无限画布')}.zip`;
  return `${sanitizeArchiveName(`无限画布-${titles.length}个项目`)}.zip`;
}

/** Every `storageKey` string holding ":" anywhere in the record, each once, in order of appearance. */
export function collectStorageKeys(record: unknown): string[] {
  const keys = new Set<string>();
  const visit = (value: unknown) => {
    if (Array.isArray(value)) value.forEach(visit);
    else if (value && typeof value === 'object') {
      for (const [field, inner] of Object.entries(value)) {
        if (field === 'storageKey' && typeof inner === 'string' && inner.includes(':')) keys.add(inner);
        else visit(inner);
      }
    }
  };
  visit(record);
  return [...keys];
}

/**
 * A copy with each old key replaced by its new "file:" key wherever it appears as a whole string,
 * and a device file's raw address re-pointed to the new file. Keys without a new value stay.
 */
export function rekeyRecord<T>(record: T, newKeys: Map<string, string>): T {
  const rawIds = new Map<string, string>();
  for (const [oldKey, newKey] of newKeys) {
    if (oldKey.startsWith('file:') && newKey.startsWith('file:')) rawIds.set(oldKey.slice(5), newKey.slice(5));
  }
  const rawPattern = /\/api\/files\/([^/?#]+)\/raw(?=$|[?#])/;
  const visit = (value: unknown): unknown => {
    if (typeof value === 'string') {
      const replaced = newKeys.get(value);
      if (replaced) return replaced;
      return value.replace(rawPattern, (whole, id: string) => {
        const next = rawIds.get(decodeURIComponent(id));
        return next ? `/api/files/${encodeURIComponent(next)}/raw` : whole;
      });
    }
    if (Array.isArray(value)) return value.map(visit);
    if (value && typeof value === 'object') {
      return Object.fromEntries(Object.entries(value).map(([field, inner]) => [field, visit(inner)]));
    }
    return value;
  };
  return visit(record) as T;
}

/** Unique entry names for an element archive: "name.ext", then "name-1.ext", "name-2.ext", … */
export function uniqueEntryNames(entries: Array<{ title: string; extension: string }>): string[] {
  const used = new Set<string>();
  return entries.map(({ title, extension }) => {
    const base = sanitizeArchiveName(title.trim()) || '元素';
    let name = `${base}.${extension}`;
    for (let n = 1; used.has(name); n += 1) name = `${base}-${n}.${extension}`;
    used.add(name);
    return name;
  });
}

export const elementArchiveName = (count: number): string => `画布元素-${count}个.zip`;
