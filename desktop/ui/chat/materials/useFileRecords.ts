// Names and types of the conversation's files, asked once per id for the page's life (no retry).
import { useEffect, useState } from 'react';
import { api } from '../../shell/api';

export interface FileRecord {
  name: string;
  mime: string;
}

const cache = new Map<string, Promise<FileRecord | null>>();

function fileRecord(id: string): Promise<FileRecord | null> {
  let found = cache.get(id);
  if (!found) {
    found = api.getFile(id).then(
      (value) => {
        const record = (value ?? {}) as { name?: unknown; mime?: unknown; mime_type?: unknown };
        return { name: typeof record.name === 'string' ? record.name : '', mime: String(record.mime ?? record.mime_type ?? '') };
      },
      () => null,
    );
    cache.set(id, found);
  }
  return found;
}

/** Records by id; null for an id whose record could not be read. */
export function useFileRecords(ids: string[]): Map<string, FileRecord | null> {
  const [records, setRecords] = useState(new Map<string, FileRecord | null>());
  const key = ids.join(',');
  useEffect(() => {
    let live = true;
    void Promise.all(ids.map(async (id) => [id, await fileRecord(id)] as const)).then((entries) => live && setRecords(new Map(entries)));
    return () => {
      live = false;
    };
    // ids are compared by their joined text
  }, [key]);
  return records;
}
