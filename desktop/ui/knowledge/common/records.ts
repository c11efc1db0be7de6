// The device's knowledge records as the screens read them; every field may be missing.

export interface KnowledgeLibrary {
  id: string;
  name?: string;
  file_count?: number;
  updated_at?: string;
}

export interface KnowledgeFolder {
  id: string;
  name?: string;
  parent_id?: string | null;
  is_root?: boolean;
  depth?: number;
}

export interface KnowledgeFile {
  id: string;
  name?: string;
  mime?: string;
  size?: number;
  created_at?: string;
  updated_at?: string;
  chunks?: number;
  chunk_status?: string;
  vector_status?: string;
  oss_url?: string;
}

export interface FolderContents {
  folder?: KnowledgeFolder;
  folders: KnowledgeFolder[];
  files: KnowledgeFile[];
}

const listOf = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

/** Folder contents with missing lists read as empty. */
export function readContents(reply: unknown): FolderContents {
  const record = (reply ?? {}) as Record<string, unknown>;
  return {
    folder: record.folder as KnowledgeFolder | undefined,
    folders: listOf<KnowledgeFolder>(record.folders),
    files: listOf<KnowledgeFile>(record.files),
  };
}

/** A list reply, or the list under one of the usual keys; anything else is empty. */
export function readList<T>(reply: unknown, ...keys: string[]): T[] {
  if (Array.isArray(reply)) return reply as T[];
  const record = (reply ?? {}) as Record<string, unknown>;
  for (const key of keys) if (Array.isArray(record[key])) return record[key] as T[];
  return [];
}
