import { path, queryText } from '../../device/path';
import { del, get, post, put } from '../deviceRequest';

type Record_ = Record<string, unknown>;

export const fileOperations = {
  listFiles: (libId?: string) => get(`/api/files${queryText({ lib_id: libId })}`),
  listLegacyFiles: () => get('/api/files?legacy=1'),
  listFolderFiles: (folderId?: string) => get(`/api/files${queryText({ folder_id: folderId })}`),
  getFile: (id: string) => get(path`/api/files/${id}`),
  deleteFile: (id: string) => del(path`/api/files/${id}`),
  renameFile: (id: string, name: string) => put(path`/api/files/${id}`, { name }),
  updateFileMeta: (id: string, record: Record_) => put(path`/api/files/${id}`, record),
  chunkFile: (id: string) => post(path`/api/files/${id}/chunk`),
  setFileSearchEnabled: (id: string, enabled: boolean) => post(path`/api/files/${id}/search-enabled`, { enabled }),
  concatVideos: (fileIds: string[], name: string, subtitleSrt?: string) =>
    post('/api/video/concat', { file_ids: fileIds, name, ...(subtitleSrt ? { subtitle_srt: subtitleSrt } : {}) }),
};
