// The file a `file` step offers for download, and turning its base64 content into bytes.
import { resultObject } from './resultText';

export interface FileOffer {
  name: string;
  size: number;
  workspaceId: string;
  path: string;
}

export function readFileOffer(result: unknown): FileOffer {
  const record = resultObject(result) ?? {};
  const text = (value: unknown) => (typeof value === 'string' ? value : '');
  return {
    name: text(record.name) || '文件',
    size: typeof record.size === 'number' && record.size > 0 ? record.size : 0,
    workspaceId: text(record.workspace_id),
    path: text(record.path),
  };
}

export function sizeLabel(bytes: number): string {
  if (!bytes) return '';
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / 1024 / 1024).toFixed(1)} MB`;
}

const CHUNK = 1 << 16;

/** Decodes in slices so a large file does not build one huge intermediate string. */
export function decodeBase64(data: string): Uint8Array {
  const clean = data.replace(/\s+/g, '');
  const parts: Uint8Array[] = [];
  let total = 0;
  for (let at = 0; at < clean.length; at += CHUNK) {
    const binary = atob(clean.slice(at, at + CHUNK));
    const part = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) part[i] = binary.charCodeAt(i);
    parts.push(part);
    total += part.length;
  }
  const bytes = new Uint8Array(total);
  let offset = 0;
  for (const part of parts) {
    bytes.set(part, offset);
    offset += part.length;
  }
  return bytes;
}
