import { path, queryText } from '../../device/path';
import { del, get, post } from '../deviceRequest';

type Record_ = Record<string, unknown>;
const workspace = (id: string) => path`/api/workspaces/${id}`;
const field = async <T>(promise: Promise<unknown>, key: string) => ((await promise) as Record<string, T> | null)?.[key];

export const systemOperations = {
  listWorkspaces: async () => (await field<unknown[]>(get('/api/workspaces'), 'workspaces')) ?? [],
  saveWorkspace: (record: Record_) => field(post('/api/workspaces', record), 'workspace'),
  deleteWorkspace: (id: string) => del(workspace(id)),
  scanWorkspace: (id: string) => field(post(`${workspace(id)}/scan`, {}), 'entries'),
  readWorkspaceFile: (id: string, filePath: string) => field<string>(post(`${workspace(id)}/file/read`, { path: filePath }), 'data_b64'),
  writeWorkspaceFile: (id: string, filePath: string, dataB64: string) =>
    post(`${workspace(id)}/file/write`, { path: filePath, data_b64: dataB64 }),
  deleteWorkspacePath: (id: string, filePath: string) => post(`${workspace(id)}/file/delete`, { path: filePath }),
  mkdirWorkspace: (id: string, filePath: string) => post(`${workspace(id)}/mkdir`, { path: filePath }),
  markWorkspaceSynced: (id: string) => post(`${workspace(id)}/synced`, {}),

  systemUpdateCheck: () => get('/api/system/update/check', { timeoutMs: 60000 }),
  systemUpdateRun: () => post('/api/system/update'),
  systemUpdateStatus: () => get('/api/system/update/status', { timeoutMs: 10000 }),
  systemServices: () => get('/api/system/services'),
  systemServiceRestart: (name: string) => post('/api/system/services/restart', { name }),
  systemServicesRestartAll: () => post('/api/system/services/restart-all'),
  systemFactoryReset: () => post('/api/system/init', { confirm: 'RESET' }),

  listTraces: (filters: Record<string, string | number | boolean | null | undefined> = {}) =>
    get(`/api/traces${queryText(filters)}`),
  getTrace: (id: string) => get(`${path`/api/traces/${id}`}?content=1`),
  getAccount: () => get('/api/account'),
  getStats: () => get('/api/stats'),
  health: () => get('/healthz'),
};
