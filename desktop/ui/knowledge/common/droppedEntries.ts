// Files of a drop, walking dropped folders so each file keeps its path inside them.
import type { PickedFile } from '../libraries/uploadSelection';

interface Entry {
  isFile: boolean;
  isDirectory: boolean;
  name: string;
  fullPath: string;
  file?(resolve: (file: File) => void, reject: (error: unknown) => void): void;
  createReader?(): { readEntries(resolve: (entries: Entry[]) => void, reject: (error: unknown) => void): void };
}

const fileOf = (entry: Entry) => new Promise<File>((resolve, reject) => entry.file!(resolve, reject));

async function childrenOf(entry: Entry): Promise<Entry[]> {
  const reader = entry.createReader!();
  const all: Entry[] = [];
  // readEntries hands out a batch at a time until it returns none
  for (;;) {
    const batch = await new Promise<Entry[]>((resolve, reject) => reader.readEntries(resolve, reject));
    if (!batch.length) return all;
    all.push(...batch);
  }
}

async function walk(entry: Entry, out: PickedFile[]): Promise<void> {
  if (entry.isFile) {
    const file = await fileOf(entry);
    const inFolder = entry.fullPath.replace(/^\//, '');
    out.push({ file, relativePath: inFolder.includes('/') ? inFolder : '' });
    return;
  }
  if (entry.isDirectory) for (const child of await childrenOf(entry)) await walk(child, out);
}

export async function droppedFiles(transfer: DataTransfer): Promise<PickedFile[]> {
  const entries = [...transfer.items]
    .map((item) => (item.kind === 'file' ? (item.webkitGetAsEntry?.() as Entry | null) : null))
    .filter((entry): entry is Entry => !!entry);
  if (!entries.length) return [...transfer.files].map((file) => ({ file, relativePath: '' }));
  const out: PickedFile[] = [];
  for (const entry of entries) await walk(entry, out);
  return out;
}

/** Files from a chooser; a folder chooser gives each its path inside the folder. */
export const chosenFiles = (list: FileList | null): PickedFile[] =>
  [...(list ?? [])].map((file) => ({ file, relativePath: file.webkitRelativePath || '' }));
