// Whether an item is on the device, which version, and how a market assistant becomes an agent.
import { recordOf, skillDeviceId, text, type MarketItem } from './items';

export interface DeviceLists {
  agents: readonly AgentLike[];
  serverSkills: readonly { id: string }[];
  mcpServers: readonly { id: string; identifier?: string; version?: string; enabled?: boolean }[];
  scriptSkillDefs: readonly { id: string; ref?: string }[];
}

export interface AgentLike {
  id: string;
  name?: string;
  description?: string;
  tags?: unknown;
  updated_at?: string | number;
  created_at?: string | number;
}

export const ASSISTANT_CATEGORIES = [
  '一人公司',
  '产品设计',
  '技术工程',
  '金融投资',
  '全球发展',
  '游戏空间',
  '数据智能',
  '营销增长',
  '内容创作',
  '销售商务',
  '运营人力',
  '项目质量',
  '法务安全',
  '行业顾问',
] as const;

export const isAssistantCategory = (value: unknown): value is string =>
  typeof value === 'string' && (ASSISTANT_CATEGORIES as readonly string[]).includes(value);

const marketIdentifierOf = (agent: AgentLike): string => {
  const tags = recordOf(agent.tags);
  return text(tags.market_identifier) || text(tags.marketIdentifier);
};

/** The agent made from this item: by its market tag, or (untagged) by equal name and description. */
export function matchingAgent(item: MarketItem, agents: readonly AgentLike[]): AgentLike | undefined {
  return agents.find((agent) => {
    const tagged = marketIdentifierOf(agent);
    if (tagged) return tagged === item.identifier;
    return (agent.name ?? '') === (item.name ?? '') && (agent.description ?? '') === (item.description ?? '');
  });
}

const mcpServerOf = (item: MarketItem, lists: DeviceLists) =>
  lists.mcpServers.find((server) => server.identifier === item.identifier || server.id === item.identifier);

export function isInstalled(item: MarketItem, lists: DeviceLists): boolean {
  if (item.kind === 'assistant') return matchingAgent(item, lists.agents) !== undefined;
  if (item.kind === 'skill') return lists.serverSkills.some((skill) => skill.id === skillDeviceId(item));
  if (item.kind === 'mcp') return mcpServerOf(item, lists) !== undefined;
  return false;
}

export function installedVersion(item: MarketItem, lists: DeviceLists): string {
  if (item.kind === 'skill') return text(lists.scriptSkillDefs.find((def) => def.id === item.identifier || def.id === `script:${item.identifier}`)?.ref);
  if (item.kind === 'mcp') return text(mcpServerOf(item, lists)?.version);
  if (item.kind === 'assistant') {
    const agent = matchingAgent(item, lists.agents);
    return agent ? text(recordOf(agent.tags).market_version) : '';
  }
  return '';
}

/** Offered when the installed version is unknown, the item has none, or they differ. */
export function offersUpdate(item: MarketItem, lists: DeviceLists): boolean {
  const installed = installedVersion(item, lists);
  const latest = text(item.latest_version);
  return !installed || !latest || installed !== latest;
}

/** An MCP item is on when its server is enabled; a skill when the chat's switch holds it. */
export function isEnabled(item: MarketItem, lists: DeviceLists, chatSkills: readonly string[]): boolean {
  if (item.kind === 'mcp') return mcpServerOf(item, lists)?.enabled !== false;
  if (item.kind === 'skill') return chatSkills.includes(skillDeviceId(item));
  return true;
}

export const mcpServerIdOf = (item: MarketItem, lists: DeviceLists): string | undefined => mcpServerOf(item, lists)?.id;

export function marketTags(item: MarketItem): Record<string, string> {
  const tags: Record<string, string> = {
    source: 'market',
    market_kind: 'assistant',
    market_identifier: item.identifier,
    market_version: text(item.latest_version),
  };
  if (isAssistantCategory(item.category)) tags.category = item.category;
  return tags;
}

export function assistantOpening(payload: Record<string, unknown>): { message: string; questions: string[] } | undefined {
  const message = text(payload.openingMessage);
  const questions = Array.isArray(payload.openingQuestions) ? payload.openingQuestions.filter((q): q is string => typeof q === 'string') : [];
  if (!message && questions.length === 0) return undefined;
  return { message, questions };
}

/** The fields an agent takes from an assistant item. */
export function assistantAgentBody(item: MarketItem): Record<string, unknown> {
  const payload = recordOf(item.payload);
  const body: Record<string, unknown> = {
    name: item.name ?? item.identifier,
    avatar: item.icon || '🤖',
    description: item.description ?? '',
    model: text(payload.model),
    params: recordOf(payload.params),
    system_prompt: text(payload.systemRole),
    skills: Array.isArray(payload.skills) ? payload.skills : [],
    tags: marketTags(item),
  };
  const opening = assistantOpening(payload);
  if (opening) body.opening = opening;
  return body;
}

export const skillsPackageOf = (item: MarketItem): Record<string, unknown> | null => {
  const pack = recordOf(recordOf(item.payload).skills_package);
  return text(pack.package_url) ? pack : null;
};

export type DetailAction = '卸载' | '更新' | '进入会话' | '停用' | '删除' | '启用' | '安装到本地';

/** The detail dialog's footer buttons for the item's state on the device. */
export function detailActions(item: MarketItem, lists: DeviceLists, chatSkills: readonly string[]): DetailAction[] {
  if (!isInstalled(item, lists)) return ['安装到本地'];
  const update: DetailAction[] = offersUpdate(item, lists) ? ['更新'] : [];
  if (item.kind === 'assistant') return ['卸载', ...update, '进入会话'];
  if (isEnabled(item, lists, chatSkills)) return ['停用', ...update];
  return ['删除', '启用'];
}
