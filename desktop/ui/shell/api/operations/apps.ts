import { path, queryText } from '../../device/path';
import { del, get, patch, post, put } from '../deviceRequest';

type Record_ = Record<string, unknown>;
const app = (id: string) => path`/api/apps/${id}`;

export const appOperations = {
  listMarketApps: () => get('/api/market/apps'),
  listInstalledApps: () => get('/api/apps/installed'),
  installApp: (appId: string) => post('/api/apps/install', { app_id: appId }),
  installMarketApp: (record: Record_) => post('/api/apps/install', record),
  uninstallApp: (id: string, confirmPermanentDelete?: boolean) =>
    del(path`/api/apps/installed/${id}`, { body: { confirm_permanent_delete: confirmPermanentDelete } }),
  getDevUploadEnabled: () => get('/api/apps/dev/upload-enabled'),
  setDevUploadEnabled: (enabled: boolean) => put('/api/apps/dev/upload-enabled', { enabled }),
  mintAppToken: (id: string) => post(`${app(id)}/bridge-token`),
  appStatus: (id: string) => get(`${app(id)}/status`),
  appLogs: (id: string, lines: number) => get(`${app(id)}/logs${queryText({ lines })}`),

  listAppLinks: () => get('/api/apps/message-links'),
  createAppLink: (record: Record_) => post('/api/apps/message-links', record),
  updateAppLink: (id: string, record: Record_) => patch(path`/api/apps/message-links/${id}`, record),
  revokeAppLink: (id: string) => del(path`/api/apps/message-links/${id}`),

  appKvList: (id: string) => get(`${app(id)}/kv`),
  appKvGet: (id: string, key: string) => get(`${app(id)}${path`/kv/${key}`}`),
  appKvSet: (id: string, key: string, value: unknown) => put(`${app(id)}${path`/kv/${key}`}`, { value }),
  appKvSetCas: (id: string, key: string, value: unknown, baseVersion: unknown) =>
    put(`${app(id)}${path`/kv/${key}`}`, { value, base_version: baseVersion }),
  appKvDelete: (id: string, key: string) => del(`${app(id)}${path`/kv/${key}`}`),

  askAgent: (record: {
    input: string;
    app_id?: string;
    agent_id?: string;
    model?: string;
    skills?: unknown;
    connection_ids?: unknown;
  }) => post('/api/agent/ask', record),

  listConnections: (platform?: string, appId?: string) =>
    get(`/api/connections${queryText({ platform, app_id: appId })}`),
  createConnection: (record: Record_) => post('/api/connections', record),
  updateConnection: (id: string, record: Record_) => put(path`/api/connections/${id}`, record),
  deleteConnection: (id: string) => del(path`/api/connections/${id}`),
  startBind: (record: Record_) => post('/api/connections/bind', record),
  pollBind: (session: string) => get(path`/api/connections/bind/${session}`),
  completeBind: (session: string, credentials: unknown, meta: unknown) =>
    post(path`/api/connections/bind/${session}/complete`, { credentials, meta }),
  invokeCapability: (capability: string, params: unknown, accountIds?: unknown, appId?: string) =>
    post('/api/connectors/invoke', { capability, params, account_ids: accountIds, app_id: appId }),
};
