import { path } from '../../device/path';
import { del, get, post, put } from '../deviceRequest';

type Record_ = Record<string, unknown>;
const lib = (id: string) => path`/api/knowledge-libraries/${id}`;

export const knowledgeOperations = {
  listKnowledgeBases: () => get('/api/knowledge-bases'),
  createKnowledgeBase: (record: Record_) => post('/api/knowledge-bases', record),
  updateKnowledgeBase: (id: string, record: Record_) => put(path`/api/knowledge-bases/${id}`, record),
  deleteKnowledgeBase: (id: string) => del(path`/api/knowledge-bases/${id}`),
  attachFilesToKnowledgeBase: (id: string, fileIds: string[]) =>
    post(path`/api/knowledge-bases/${id}/files`, { file_ids: fileIds }),

  listKnowledgeLibraries: () => get('/api/knowledge-libraries'),
  createKnowledgeLibrary: (record: Record_) => post('/api/knowledge-libraries', record),
  getKnowledgeLibrarySettings: (id: string) => get(`${lib(id)}/settings`),
  updateKnowledgeLibrarySettings: (id: string, record: Record_) => put(`${lib(id)}/settings`, record),
  listKnowledgeDataSources: (id: string) => get(`${lib(id)}/data-sources`),
  prepareKnowledgeDataSource: (id: string, provider: string) => post(`${lib(id)}/data-sources/prepare`, { provider }),
  searchKnowledgeLibrary: (id: string, query: string, limit?: number, similarityThreshold?: number) =>
    post(`${lib(id)}/search`, { query, limit, similarity_threshold: similarityThreshold }),
  listKnowledgeLibraryFiles: (id: string) => get(`${lib(id)}/files`),
  getKnowledgeLibraryFileChunks: (id: string, fileId: string) => get(`${lib(id)}${path`/files/${fileId}/chunks`}`),
  updateKnowledgeLibraryChunkAnnotations: (id: string, fileId: string, record: Record_) =>
    put(`${lib(id)}${path`/files/${fileId}/chunks/annotations`}`, record),

  listKnowledgeBaseFolders: (id: string) => get(`${lib(id)}/folders`),
  createKnowledgeBaseFolder: (id: string, parentId: string | null, name: string) =>
    post(`${lib(id)}/folders`, { parent_id: parentId, name }),
  renameKnowledgeLibraryFolder: (id: string, folderId: string, name: string) =>
    put(`${lib(id)}${path`/folders/${folderId}`}`, { name }),
  deleteKnowledgeLibraryFolder: (id: string, folderId: string) => del(`${lib(id)}${path`/folders/${folderId}`}`),
  getKnowledgeBaseFolderContents: (id: string, folderId: string) => get(`${lib(id)}${path`/folders/${folderId}/contents`}`),

  listKnowledgeFolders: () => get('/api/knowledge/folders'),
  createKnowledgeFolder: (parentId: string | null, name: string) => post('/api/knowledge/folders', { parent_id: parentId, name }),
  renameKnowledgeFolder: (id: string, name: string) => put(path`/api/knowledge/folders/${id}`, { name }),
  deleteKnowledgeFolder: (id: string) => del(path`/api/knowledge/folders/${id}`),
  getKnowledgeFolderContents: (id: string) => get(path`/api/knowledge/folders/${id}/contents`),
  searchKnowledgeFolders: (query: string, folderId?: string | null, limit = 8) =>
    post('/api/knowledge/search', { query, folder_id: folderId, limit }),
  startKnowledgeReindex: () => post('/api/knowledge/reindex'),
  getKnowledgeReindexStatus: () => get('/api/knowledge/reindex'),

  listKnowledgeAppGrants: () => get('/api/knowledge/app-grants'),
  saveKnowledgeAppGrant: (record: Record_ & { app_id: string }) => put(path`/api/knowledge/app-grants/${record.app_id}`, record),
  deleteKnowledgeAppGrant: (appId: string) => del(path`/api/knowledge/app-grants/${appId}`),

  listDeveloperKeys: () => get('/api/developer-keys'),
  createDeveloperKey: (label: string) => post('/api/developer-keys', { label }),
  deleteDeveloperKey: (id: string) => del(path`/api/developer-keys/${id}`),
  registerDeveloper: (record: Record_) => post('/api/dev/register', record),

  getModelProviderSettings: () => get('/api/model-provider-settings'),
  updateModelProviderSettings: (record: Record_) => put('/api/model-provider-settings', record),
  getModelCatalog: () => get('/api/model-catalog'),
};
