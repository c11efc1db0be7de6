import { fetchDeviceBlob } from '../../shell/api';
import { notices } from '../../shell/state';
import { saveFileAs } from '../../shared/files/saveFile';
import { deviceBackend } from '../storage/backend';
import { createBlobStore } from '../storage/blobStore';
import { dedupUpload } from '../storage/dedupUpload';
import { storeName } from '../storage/storeNames';
import { buildCanvasArchive, IMPORT_FAILED_TEXT, readCanvasArchive, type ArchiveSource, type ArchiveTarget } from './archive';
import { canvasArchiveName } from './archivePaths';
import { useCanvasStore } from './canvasStore';

const imageStore = createBlobStore(deviceBackend, storeName(undefined, 'image_files'));
const mediaStore = createBlobStore(deviceBackend, storeName(undefined, 'media_files'));

/** "image:" keys from the image store, "file:" keys from the device's files, the rest from the media store. */
export const deviceArchiveSource: ArchiveSource = {
  read: async (key, signal) => {
    try {
      if (key.startsWith('image:')) return await imageStore.get(key, signal);
      if (key.startsWith('file:')) return await fetchDeviceBlob(key, signal);
      return await mediaStore.get(key, signal);
    } catch {
      return null; // a key without bytes is left out of the archive
    }
  },
};

export const deviceArchiveTarget: ArchiveTarget = { upload: (blob, name) => dedupUpload(deviceBackend, blob, name) };

/** Saves the canvases with these ids as one archive; false when nothing was saved. */
export async function exportCanvases(ids: string[]): Promise<boolean> {
  const wanted = new Set(ids);
  const projects = useCanvasStore.getState().projects.filter((project) => wanted.has(project.id));
  if (!projects.length) return false;
  const archive = await buildCanvasArchive(projects, deviceArchiveSource);
  return saveFileAs(archive, canvasArchiveName(projects.map((project) => project.title)));
}

/** Adds every canvas of an archive under a new id; the read-only cache copy refuses it. */
export async function importCanvasArchive(file: Blob): Promise<number> {
  try {
    if (useCanvasStore.getState().source !== 'server') throw new Error(IMPORT_FAILED_TEXT);
    const records = await readCanvasArchive(file, deviceArchiveTarget);
    const added = records.filter((record) => useCanvasStore.getState().importProject(record) !== null).length;
    notices.success(`已导入 ${added} 个画布`);
    return added;
  } catch {
    notices.error(IMPORT_FAILED_TEXT);
    return 0;
  }
}
