// The MCP tab's recommended services, which servers it lists, and the record that connects one.

export interface CatalogueSecret {
  label: string;
  hint?: string;
  required?: boolean;
}

export interface CatalogueEntry {
  identifier: string;
  name: string;
  icon?: string;
  description?: string;
  url: string;
  homepage?: string;
  secret?: CatalogueSecret | null;
}

export interface McpTool {
  name: string;
  description?: string;
  permission?: string;
}

export interface McpServer {
  id: string;
  name?: string;
  url?: string;
  icon?: string;
  identifier?: string;
  transport?: string;
  enabled?: boolean;
  status?: string;
  status_msg?: string;
  tools?: McpTool[];
  owner_agent_id?: string | null;
  version?: string;
}

/** Remote http services offered when the device's registry is empty. */
export const BUILT_IN_CATALOGUE: readonly CatalogueEntry[] = [
  {
    identifier: 'deepwiki',
    name: 'DeepWiki',
    icon: '📚',
    description: '读懂公开 GitHub 仓库的文档与结构,按问题检索代码知识。',
    url: 'https://mcp.deepwiki.com/mcp',
    homepage: 'https://deepwiki.com',
  },
  {
    identifier: 'context7',
    name: 'Context7',
    icon: '🧩',
    description: '按版本查询常用开源库的最新文档与代码示例。',
    url: 'https://mcp.context7.com/mcp',
    homepage: 'https://context7.com',
    secret: { label: 'API Key（可选）', required: false },
  },
  {
    identifier: 'huggingface',
    name: 'Hugging Face',
    icon: '🤗',
    description: '检索模型、数据集、论文与 Spaces 应用。',
    url: 'https://huggingface.co/mcp',
    homepage: 'https://huggingface.co',
    secret: { label: 'HF Token（可选）', required: false },
  },
  {
    identifier: 'github',
    name: 'GitHub',
    icon: '🐙',
    description: '读取仓库、议题与拉取请求,辅助代码协作。',
    url: 'https://api.githubcopilot.com/mcp/',
    homepage: 'https://github.com',
    secret: { label: 'GitHub PAT', hint: '需 repo 读权限', required: true },
  },
  {
    identifier: 'sentry',
    name: 'Sentry',
    icon: '🛡️',
    description: '查询线上错误与性能问题,定位异常根因。',
    url: 'https://mcp.sentry.dev/mcp',
    homepage: 'https://sentry.io',
    secret: { label: 'Auth Token', hint: 'Sentry 账户令牌', required: true },
  },
];

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

function entryOf(raw: unknown): CatalogueEntry | null {
  if (!raw || typeof raw !== 'object') return null;
  const record = raw as Record<string, unknown>;
  const identifier = text(record.identifier);
  const url = text(record.url);
  if (!identifier || !url) return null;
  const secret = record.secret && typeof record.secret === 'object' ? (record.secret as Record<string, unknown>) : null;
  return {
    identifier,
    name: text(record.name) || identifier,
    icon: text(record.icon),
    description: text(record.description),
    url,
    homepage: text(record.homepage),
    secret: secret && text(secret.label) ? { label: text(secret.label), hint: text(secret.hint), required: secret.required === true } : null,
  };
}

/** The device's registry when it has entries, else the built-in list. */
export function catalogueEntries(registry: readonly unknown[]): CatalogueEntry[] {
  const entries = registry.map(entryOf).filter((entry): entry is CatalogueEntry => entry !== null);
  return entries.length > 0 ? entries : [...BUILT_IN_CATALOGUE];
}

/** Servers the user connected; those an agent brought along stay out of this list. */
export const listedServers = (servers: readonly McpServer[]): McpServer[] => servers.filter((server) => !server.owner_agent_id);

export const isCatalogueInstalled = (entry: CatalogueEntry, servers: readonly McpServer[]): boolean =>
  servers.some((server) => (!!server.identifier && server.identifier === entry.identifier) || (!!server.url && server.url === entry.url));

/** A required credential must be typed before the entry can be connected. */
export const canConnect = (entry: CatalogueEntry, credential: string): boolean => !entry.secret?.required || credential.trim() !== '';

export interface ConnectInput {
  name: string;
  url: string;
  icon: string;
  identifier?: string;
  credential: string;
}

/** The record for `addMCPServer`; an empty credential is left out. */
export function connectRecord(input: ConnectInput): Record<string, unknown> {
  const record: Record<string, unknown> = { name: input.name.trim(), url: input.url.trim(), icon: input.icon, transport: 'http' };
  if (input.identifier) record.identifier = input.identifier;
  const credential = input.credential.trim();
  if (credential) record.credential = credential;
  return record;
}

/** A device reply that carries `error` is a refused connection. */
export function connectError(reply: unknown): string | null {
  if (!reply || typeof reply !== 'object') return null;
  const error = (reply as Record<string, unknown>).error;
  if (!error) return null;
  if (typeof error === 'string') return error;
  const message = (error as Record<string, unknown>).message;
  return typeof message === 'string' ? message : JSON.stringify(error);
}

export type ToolPermission = 'auto' | 'needs_approval' | 'disabled';

export const PERMISSIONS: readonly { value: ToolPermission; label: string }[] = [
  { value: 'auto', label: '自动' },
  { value: 'needs_approval', label: '需确认' },
  { value: 'disabled', label: '禁用' },
];

export const toolPermission = (tool: McpTool): ToolPermission =>
  tool.permission === 'needs_approval' || tool.permission === 'disabled' ? tool.permission : 'auto';

export function serverStatus(server: McpServer): string {
  if (server.status === 'connected') return '已连接';
  if (server.status === 'error') return '错误';
  return '未连接';
}
