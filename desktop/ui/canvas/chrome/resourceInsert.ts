// Device files picked from the resource library, put into a node: the first picture or clip replaces its content.
import { fileRawUrl } from '../../shell/api/mediaUrls';
import { pickKind, type ResourceFile } from '../../shared/resourcePicker/pickerRules';
import type { NodeMetadata } from '../documents/types';

export function resourceContent(files: readonly ResourceFile[], nodeType: string): { title: string; metadata: NodeMetadata } | null {
  const file = files.find((f) => pickKind(f) === nodeType);
  if (!file) return null;
  return { title: file.name, metadata: { content: fileRawUrl(file.id), storageKey: `file:${file.id}`, mimeType: file.mime, status: 'success' } };
}
