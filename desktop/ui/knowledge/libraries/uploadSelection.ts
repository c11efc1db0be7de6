// What the upload dialog holds: supported files, each once, with their folder paths.
import { TYPES_MESSAGE } from './parseState';

export const ACCEPTED_EXTENSIONS = ['.txt', '.docx', '.xlsx'] as const;
export const ACCEPT_ATTRIBUTE = ACCEPTED_EXTENSIONS.join(',');

export interface PickedFile {
  file: File;
  /** Path inside the chosen or dropped folder, name included; '' for loose files. */
  relativePath: string;
}

export function isAcceptedName(name: string): boolean {
  const dot = name.lastIndexOf('.');
  if (dot < 0) return false;
  return (ACCEPTED_EXTENSIONS as readonly string[]).includes(name.slice(dot).toLowerCase());
}

export const skipMessage = (count: number) => `已跳过 ${count} 个不支持的文件；知识库当前${TYPES_MESSAGE}`;
export const NOTHING_TO_UPLOAD = `没有可上传的文件；知识库当前${TYPES_MESSAGE}`;

const identity = (picked: PickedFile) => `${picked.relativePath}\u0000${picked.file.name}\u0000${picked.file.size}`;

/** The list with the supported newcomers added once each, and the skip message ('' when none skipped). */
export function addPicked(list: readonly PickedFile[], incoming: readonly PickedFile[]): { list: PickedFile[]; message: string } {
  const next = [...list];
  const seen = new Set(list.map(identity));
  let skipped = 0;
  for (const picked of incoming) {
    if (!isAcceptedName(picked.file.name)) {
      skipped += 1;
      continue;
    }
    const key = identity(picked);
    if (seen.has(key)) continue;
    seen.add(key);
    next.push(picked);
  }
  return { list: next, message: skipped ? skipMessage(skipped) : '' };
}

/** Below 1,024 B in bytes, below 1 MiB in whole KB rounded up, else MB with one decimal. */
export function formatUploadSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${Math.ceil(bytes / 1024)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

const collator = new Intl.Collator('zh-CN');

/** The directory part of a relative path, without empty leading parts: "docs/sub/b.txt" → ["docs", "sub"]. */
export function directoryParts(relativePath: string): string[] {
  const parts = relativePath.split('/');
  parts.pop();
  return parts;
}

/** Every directory prefix of the files' paths, by depth and then by path in Chinese collation. */
export function folderPrefixes(paths: readonly string[]): string[] {
  const prefixes = new Set<string>();
  for (const path of paths) {
    const parts = directoryParts(path);
    for (let i = 1; i <= parts.length; i++) prefixes.add(parts.slice(0, i).join('/'));
  }
  const depth = (prefix: string) => prefix.split('/').length;
  return [...prefixes].sort((a, b) => depth(a) - depth(b) || collator.compare(a, b));
}
