import type { KnowledgeFolder } from '../common/records';

export const MAX_FOLDER_DEPTH = 10;

/** The library's root: the first folder marked root or without a parent. */
export function rootFolder(folders: readonly KnowledgeFolder[]): KnowledgeFolder | undefined {
  return folders.find((folder) => folder.is_root || !folder.parent_id);
}

export function childrenOf(folders: readonly KnowledgeFolder[], parentId: string): KnowledgeFolder[] {
  return folders.filter((folder) => folder.parent_id === parentId && folder.id !== parentId);
}

/** Depth from the record, else counted along the parents (the root is 0). */
export function depthOf(folders: readonly KnowledgeFolder[], folder: KnowledgeFolder): number {
  if (typeof folder.depth === 'number') return folder.depth;
  let depth = 0;
  const seen = new Set<string>();
  let current: KnowledgeFolder | undefined = folder;
  while (current?.parent_id && !seen.has(current.id)) {
    seen.add(current.id);
    current = folders.find((candidate) => candidate.id === current!.parent_id);
    depth += 1;
  }
  return depth;
}
