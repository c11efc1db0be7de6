import { path, queryText } from '../../device/path';
import { homeMarketRequest, type MarketReply } from '../homeMarketRequest';

type Record_ = Record<string, unknown>;
type Revision = number | string | null | undefined;

const withRevision = (body: Record_, revision: Revision): Record_ =>
  revision === undefined || revision === null ? body : { ...body, revision };

const item = (kind: string, identifier: string) => path`/api/market/item/${kind}/${identifier}`;
const devItem = (id: string | number) => path`/api/market/dev/items/${id}`;

const get = <T = unknown>(route: string) => homeMarketRequest<T>('GET', route);
const send = <T = unknown>(method: string, route: string, body?: unknown) => homeMarketRequest<T>(method, route, body);

function dataOrFail<T>(reply: MarketReply<T>, fallback: string): T {
  if (!reply.success) throw new Error(reply.message || fallback);
  return reply.data as T;
}

const asList = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

export interface MarketListFilters extends Record<string, string | number | boolean | null | undefined> {
  page?: number;
  page_size?: number;
}

const dev = {
  async me() {
    const reply = await get('/api/market/dev/me');
    return dataOrFail(reply, '开发者信息加载失败，请重试');
  },
  apply: (record: Record_) => send('POST', '/api/market/dev/apply', record),
  updateProfile: (record: Record_) => send('PUT', '/api/market/dev/me', record),
  async myItems() {
    const { data } = await get<unknown>('/api/market/dev/items');
    if (Array.isArray(data)) return data;
    const inner = data as { items?: unknown; data?: unknown } | null;
    return asList(inner?.items ?? inner?.data);
  },
  createItem: (record: Record_) => send('POST', '/api/market/dev/items', record),
  updateItem: (id: string | number, record: Record_) => send('PUT', devItem(id), record),
  submitItem: (id: string | number, revision?: Revision) => send('POST', `${devItem(id)}/submit`, withRevision({}, revision)),
  deleteItem: (id: string | number, revision?: Revision) => send('DELETE', devItem(id), withRevision({}, revision)),
  offlineItem: (id: string | number, revision?: Revision) => send('POST', `${devItem(id)}/offline`, withRevision({}, revision)),
  leaveItem: (id: string | number, revision?: Revision) => send('POST', `${devItem(id)}/leave`, withRevision({}, revision)),
  itemReviews: (id: string | number) => get(`${devItem(id)}/reviews`),
  async members(id: string | number) {
    const data = dataOrFail(await get<unknown>(`${devItem(id)}/members`), '加载项目成员失败');
    if (Array.isArray(data)) return { members: data };
    const record = (data ?? {}) as Record_;
    return { members: asList(record.members), my_role: record.my_role, permissions: record.permissions, revision: record.revision };
  },
  async activities(id: string | number) {
    return dataOrFail(await get<unknown>(`${devItem(id)}/activities`), '加载协作动态失败');
  },
  addMember: (id: string | number, namespace: string, role: string, revision?: Revision) =>
    send('POST', `${devItem(id)}/members`, withRevision({ namespace, role }, revision)),
  updateMemberRole: (id: string | number, memberId: string | number, role: string, revision?: Revision) =>
    send('PATCH', `${devItem(id)}${path`/members/${memberId}`}`, withRevision({ role }, revision)),
  removeMember: (id: string | number, memberId: string | number, revision?: Revision) =>
    send('DELETE', `${devItem(id)}${path`/members/${memberId}`}`, withRevision({}, revision)),
  async notifications() {
    const { data } = await get<{ items?: unknown; read_time?: unknown }>('/api/market/dev/notifications');
    return { items: asList(data?.items), read_time: Number(data?.read_time) || 0 };
  },
  markNotificationsRead: () => send('POST', '/api/market/dev/notifications/read'),
  chargeItems: () => get('/api/market/dev/charge-items'),
  createChargeItem: (record: Record_) => send('POST', '/api/market/dev/charge-items', record),
  earning: () => get('/api/market/dev/earning'),
  earningBreakdown: () => get('/api/market/dev/earning/breakdown'),
  async payouts() {
    const { data } = await get<{ items?: unknown }>('/api/market/dev/payouts');
    return asList(data?.items);
  },
  createPayout: (amount: number, note: string) => send('POST', '/api/market/dev/payouts', { amount, note }),
  appUploadURL: (id: string | number, record: Record_) => send('POST', `${devItem(id)}/app/upload-url`, record),
  addAppVersion: (id: string | number, record: Record_, revision?: Revision) =>
    send('POST', `${devItem(id)}/app/versions`, withRevision(record, revision)),
  deleteAppVersion: (id: string | number, version: string, arch: string, revision?: Revision) =>
    send('DELETE', `${devItem(id)}/app/versions${queryText({ version, arch })}`, withRevision({}, revision)),
  expertUploadURL: (id: string | number) =>
    send('POST', `${devItem(id)}/expert/upload-url`, { content_type: 'application/zip' }),
  setExpertSkillsPackage: (id: string | number, record: Record_, revision?: Revision) =>
    send('POST', `${devItem(id)}/expert/skills-package`, withRevision(record, revision)),
};

export const marketOperations = {
  async categories(kind?: string) {
    const { data } = await get(`/api/market/categories${queryText({ kind })}`);
    return asList(data);
  },
  async list(filters: MarketListFilters = {}) {
    const { page_size: pageSize, ...rest } = filters;
    const { data } = await get<Record_>(`/api/market/list${queryText({ ...rest, page_size: pageSize, size: pageSize })}`);
    const reply = (data ?? {}) as Record_;
    return {
      page: Number(reply.page) || filters.page || 1,
      page_size: Number(reply.page_size) || pageSize,
      total: Number(reply.total) || 0,
      items: asList(reply.items ?? reply.data),
    };
  },
  detail: (kind: string, identifier: string) => get(item(kind, identifier)),
  install: (kind: string, identifier: string, body?: Record_) => send('POST', `${item(kind, identifier)}/install`, body),
  like: (kind: string, identifier: string) => send('POST', `${item(kind, identifier)}/like`),
  async versions(kind: string, identifier: string) {
    const { data } = await get(`${item(kind, identifier)}/versions`);
    return asList(data);
  },
  dev,
};
