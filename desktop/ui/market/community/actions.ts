// What the community's buttons do on the device: install, update, switch on and off, remove, open.
import { api } from '../../shell/api';
import { dialogs, notices, useUiStore } from '../../shell/state';
import { installFromMarket, type MarketAppItem } from '../../apps';
import { errorText } from '../errorText';
import { askCredentials, credentialDeclarations, isStdio, marketMcpRecord } from './credentials';
import { refreshAgentLists, refreshSkillLists } from './deviceLists';
import { assistantAgentBody, matchingAgent, mcpServerIdOf, skillsPackageOf, type AgentLike, type DeviceLists } from './installed';
import { isScriptSkill, kindLabel, recordOf, skillDeviceId, text, type MarketItem } from './items';

/** A failure whose text is the whole message shown. */
class ActionRefused extends Error {
  constructor(
    readonly title: string,
    message: string,
  ) {
    super(message);
  }
}

const countInstall = (item: MarketItem) => void api.market.install(item.kind, item.identifier).catch(() => undefined);

function enableSkill(id: string): void {
  const store = useUiStore.getState();
  if (!store.agentSkills.includes(id)) store.setAgentSkills([...store.agentSkills, id]);
}

function disableSkill(id: string): void {
  const store = useUiStore.getState();
  if (store.agentSkills.includes(id)) store.setAgentSkills(store.agentSkills.filter((entry) => entry !== id));
}

/** False when the user stopped the install before anything reached the device. */
async function installMcp(item: MarketItem): Promise<boolean> {
  const payload = recordOf(item.payload);
  if (isStdio(payload)) throw new ActionRefused('暂不支持', '该 MCP 为本地（stdio）类型，请在「技能管理」中手动配置后使用。');
  const outcome = await askCredentials(credentialDeclarations(payload), (prompt) =>
    dialogs.prompt(prompt.title, '', { message: prompt.message, placeholder: prompt.placeholder, confirmLabel: '确定', password: true }),
  );
  if (outcome.kind === 'cancelled') return false;
  if (outcome.kind === 'missing') throw new ActionRefused(outcome.title, outcome.message);
  const reply = (await api.addMCPServer(marketMcpRecord(item, payload, outcome.credential))) as Record<string, unknown> | null;
  if (reply?.error) throw new Error(typeof reply.error === 'string' ? reply.error : JSON.stringify(reply.error));
  return true;
}

async function installSkill(item: MarketItem): Promise<void> {
  const payload = recordOf(item.payload);
  const title = item.name || item.identifier;
  if (isScriptSkill(payload)) {
    await api.addScriptSkill({
      id: item.identifier,
      title,
      description: item.description ?? '',
      icon: item.icon ?? '',
      runtime: payload.runtime,
      entry: payload.entry,
      repo: item.homepage ?? '',
      ref: item.latest_version ?? '',
      tool: payload.tool,
    });
  } else {
    const skillMd = text(recordOf(payload.github).skill_md);
    if (!skillMd.trim()) throw new Error('该 Skill 的 Git 仓库未采集到 SKILL.md，无法安装。');
    await api.addPromptSkill({ id: item.identifier, title, icon: item.icon ?? '', prompt: skillMd });
  }
  enableSkill(skillDeviceId(item));
}

const listOf = <T,>(value: unknown, key: string): T[] => {
  if (Array.isArray(value)) return value as T[];
  const inner = (value as Record<string, unknown> | null)?.[key];
  return Array.isArray(inner) ? (inner as T[]) : [];
};

const recordTime = (record: { updated_at?: unknown; created_at?: unknown }) => {
  const time = Date.parse(String(record.updated_at ?? record.created_at ?? ''));
  return Number.isFinite(time) ? time : 0;
};

/** The agent's newest conversation, else a new one under the given title; the chat opens on it. */
export async function openChatOn(agent: AgentLike, title: string): Promise<void> {
  const sessions = listOf<{ id: string; agent_id?: string; updated_at?: unknown; created_at?: unknown }>(await api.listSessions(agent.id), 'sessions');
  const newest = sessions.filter((s) => !s.agent_id || s.agent_id === agent.id).sort((a, b) => recordTime(b) - recordTime(a))[0];
  const session = newest ?? ((await api.createSession({ agent_id: agent.id, title })) as { id: string });
  void refreshAgentLists();
  const store = useUiStore.getState();
  store.activateChatTarget(agent.id, session.id);
  store.setTab('chat');
}

async function applyExpert(item: MarketItem, pack: Record<string, unknown>, agentId?: string): Promise<AgentLike> {
  const body = assistantAgentBody(item);
  const reply = (await api.importExpert({
    ...(agentId ? { agent_id: agentId } : {}),
    agent: { name: body.name, avatar: body.avatar, description: body.description, system_prompt: body.system_prompt },
    skills_package: pack,
  })) as Record<string, unknown> | null;
  const id = text(reply?.agent_id) || agentId;
  if (!id) throw new ActionRefused('助理创建失败', '');
  const { model, params, opening, tags } = body;
  await api.updateAgent(id, { model, params, ...(opening ? { opening } : {}), tags }).catch(() => undefined);
  return (await api.getAgent(id)) as AgentLike;
}

async function installAssistant(item: MarketItem, lists: DeviceLists): Promise<void> {
  let agent = matchingAgent(item, lists.agents);
  if (!agent) {
    const pack = skillsPackageOf(item);
    agent = pack ? await applyExpert(item, pack) : ((await api.createAgent(assistantAgentBody(item))) as AgentLike | null) ?? undefined;
    countInstall(item);
  }
  if (!agent?.id) throw new ActionRefused('助理创建失败', '');
  await refreshAgentLists();
  await openChatOn(agent, agent.name || item.name || item.identifier);
}

async function alertFailure(title: string, error: unknown): Promise<void> {
  if (error instanceof ActionRefused) await dialogs.alert(error.title, error.message);
  else await dialogs.alert(title, errorText(error));
}

/** Installs an item; true when it is now on the device. */
export async function installItem(item: MarketItem, lists: DeviceLists, fromSkillDetail = false): Promise<boolean> {
  try {
    if (item.kind === 'assistant') {
      await installAssistant(item, lists);
      return true;
    }
    if (item.kind === 'app') await installFromMarket(item as unknown as MarketAppItem);
    else if (item.kind === 'mcp') {
      if (!(await installMcp(item))) return false;
    } else await installSkill(item);
    countInstall(item);
    await refreshSkillLists();
    const name = item.name || item.identifier;
    notices.success('已安装', fromSkillDetail ? '已添加到你的技能。' : `「${name}」已添加到你的${kindLabel(item.kind)}。`);
    return true;
  } catch (error) {
    await alertFailure('安装失败', error);
    await refreshSkillLists();
    return false;
  }
}

/** Re-applies an assistant to its agent; skills and MCP services install again. */
export async function updateItem(item: MarketItem, lists: DeviceLists, fromSkillDetail = false): Promise<boolean> {
  if (item.kind !== 'assistant') return installItem(item, lists, fromSkillDetail);
  const agent = matchingAgent(item, lists.agents);
  if (!agent) return installItem(item, lists);
  try {
    const pack = skillsPackageOf(item);
    if (pack) await applyExpert(item, pack, agent.id);
    else await api.updateAgent(agent.id, assistantAgentBody(item));
    countInstall(item);
    await refreshAgentLists();
    notices.success('已更新', `「${item.name || item.identifier}」已更新到 v${item.latest_version ?? ''}。`);
    return true;
  } catch (error) {
    await alertFailure('更新失败', error);
    return false;
  }
}

export async function setItemEnabled(item: MarketItem, lists: DeviceLists, on: boolean): Promise<void> {
  try {
    if (item.kind === 'mcp') {
      const id = mcpServerIdOf(item, lists);
      if (id) await api.setMCPServerEnabled(id, on);
    } else if (on) enableSkill(skillDeviceId(item));
    else disableSkill(skillDeviceId(item));
  } catch (error) {
    await dialogs.alert(on ? '启用失败' : '停用失败', errorText(error));
  } finally {
    await refreshSkillLists();
  }
}

export async function removeItem(item: MarketItem, lists: DeviceLists): Promise<boolean> {
  const name = item.name || item.identifier;
  const sure = await dialogs.confirm('删除', { message: `确定删除「${name}」?将从设备移除其文件与脚本,需重新安装才能再用。`, danger: true });
  if (!sure) return false;
  try {
    if (item.kind === 'mcp') {
      const id = mcpServerIdOf(item, lists);
      if (id) await api.removeMCPServer(id);
    } else {
      const id = skillDeviceId(item);
      if (id.startsWith('script:')) await api.removeScriptSkill(id);
      else await api.removePromptSkill(item.identifier);
      disableSkill(id);
    }
    notices.success('已删除', `「${name}」已从设备移除。`);
    return true;
  } catch (error) {
    await dialogs.alert('删除失败', errorText(error));
    return false;
  } finally {
    await refreshSkillLists();
  }
}

export async function uninstallAssistant(item: MarketItem, lists: DeviceLists): Promise<boolean> {
  const agent = matchingAgent(item, lists.agents);
  if (!agent) return false;
  const name = item.name || item.identifier;
  const sure = await dialogs.confirm('卸载助理', { message: `确定卸载「${name}」？该助理及其内置技能、工作文件会从本机删除,可随时重装。`, danger: true });
  if (!sure) return false;
  try {
    await api.deleteAgent(agent.id);
    return true;
  } catch (error) {
    await dialogs.alert('卸载失败', errorText(error));
    return false;
  } finally {
    await refreshAgentLists();
  }
}

export async function enterChat(item: MarketItem, lists: DeviceLists): Promise<void> {
  const agent = matchingAgent(item, lists.agents);
  try {
    if (!agent) throw new Error('');
    await openChatOn(agent, agent.name || item.name || item.identifier);
  } catch (error) {
    await dialogs.alert('进入失败', errorText(error));
  }
}

/** The new like state, or null when the call failed. */
export async function toggleLike(item: MarketItem): Promise<{ liked: boolean; like_count: number } | null> {
  try {
    const reply = (await api.market.like(item.kind, item.identifier)) as { success?: boolean; data?: unknown; message?: string };
    if (reply.success === false) throw new Error(reply.message ?? '');
    const data = recordOf(reply.data);
    return { liked: data.liked === true, like_count: Number(data.like_count) || 0 };
  } catch (error) {
    await dialogs.alert('操作失败', errorText(error));
    return null;
  }
}
