// Generated media references from successful image and video tool results.
import { isRecord } from './types';

const FILE_REF = /^file:[A-Za-z0-9][A-Za-z0-9_-]*$/;
const FILE_REF_IN_TEXT = /file:[A-Za-z0-9][A-Za-z0-9_-]*/g;
const LIBRARY_LINE = /^\s*资料库素材\s*[:：](.*)$/m;

export function isMediaRef(value: unknown): value is string {
  if (typeof value !== 'string') return false;
  if (FILE_REF.test(value)) return true;
  try {
    const url = new URL(value);
    return (url.protocol === 'http:' || url.protocol === 'https:') && url.hostname !== '';
  } catch {
    return false;
  }
}

/** The `file:` references of a text result: those of the library line when there is one, else all. */
export function fileRefsInText(text: string): string[] {
  const line = LIBRARY_LINE.exec(text);
  return (line ? line[1] : text).match(FILE_REF_IN_TEXT) ?? [];
}

export type MediaKind = 'images' | 'videos';

export function mediaKindOf(tool: string): MediaKind | undefined {
  if (tool === 'image_generate') return 'images';
  if (tool === 'video_generate') return 'videos';
  return undefined;
}

/** The references a successful result of the kind brings. */
export function mediaRefs(kind: MediaKind, data: unknown): string[] {
  if (typeof data === 'string') return fileRefsInText(data);
  if (!isRecord(data) || !Array.isArray(data[kind])) return [];
  return (data[kind] as unknown[]).filter(isMediaRef);
}

/** `existing` plus the new references, duplicates removed; the same list when nothing is new. */
export function addUnique(existing: string[] | undefined, refs: string[]): string[] | undefined {
  let out = existing;
  for (const ref of refs) {
    if (out?.includes(ref)) continue;
    out = out === existing ? [...(existing ?? []), ref] : [...out!, ref];
  }
  return out;
}
