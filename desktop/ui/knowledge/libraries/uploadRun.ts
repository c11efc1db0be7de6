// Saving the upload dialog: folders first (folder mode), then each file uploaded and parsed, one at
// a time in list order. The first failure stops the run; what was done before it stays.
import { directoryParts, folderPrefixes, type PickedFile } from './uploadSelection';

export type UploadMode = 'files' | 'folder';

export interface UploadSteps {
  createFolder(parentId: string, name: string): Promise<unknown>;
  upload(file: File, folderId: string): Promise<unknown>;
  parse(fileId: string): Promise<unknown>;
}

const idOf = (reply: unknown): string | undefined => {
  const id = (reply as { id?: unknown } | null)?.id;
  return typeof id === 'string' || typeof id === 'number' ? String(id) : undefined;
};

async function createTree(picked: readonly PickedFile[], rootId: string, steps: UploadSteps): Promise<Map<string, string>> {
  const created = new Map<string, string>([['', rootId]]);
  for (const prefix of folderPrefixes(picked.map((p) => p.relativePath))) {
    const parts = prefix.split('/');
    const name = parts.pop()!;
    const parentId = created.get(parts.join('/'));
    if (!parentId) throw new Error('无法创建文件夹层级');
    const id = idOf(await steps.createFolder(parentId, name || '未命名文件夹'));
    if (id) created.set(prefix, id);
  }
  return created;
}

export async function runKnowledgeUpload(
  mode: UploadMode,
  picked: readonly PickedFile[],
  rootId: string,
  steps: UploadSteps,
): Promise<void> {
  const folders = mode === 'folder' ? await createTree(picked, rootId, steps) : new Map([['', rootId]]);
  for (const { file, relativePath } of picked) {
    const folderId = mode === 'folder' ? folders.get(directoryParts(relativePath).join('/')) : rootId;
    if (!folderId) throw new Error('无法创建文件夹层级');
    const fileId = idOf(await steps.upload(file, folderId));
    if (!fileId) throw new Error('上传失败，请重试');
    await steps.parse(fileId);
  }
}
