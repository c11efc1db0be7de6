// Which skills the skill manager lists on which tab, which are on, and what a toggle saves.
import { NEW_AGENT_NAME } from '../team/agentDraft';

export interface ServerSkill {
  id: string;
  title?: string;
  description?: string;
  icon?: string;
  category?: string;
  owner_agent_id?: string | null;
}

export interface SkillAgent {
  id: string;
  name?: string;
  avatar?: string;
  role?: string;
  skills?: unknown;
}

export type SkillTab = '身份' | 'Skills' | 'MCP' | '系统工具';

/** What the dialog edits: a new agent's draft, one agent, or the chat's own switches. */
export type ManagerMode = 'create' | 'agent' | 'chat';

/** The one skill the supervisor agent works with. */
export const MASTER_SKILL = 'meeting-orchestration';

export const isMaster = (agent: SkillAgent | null | undefined): boolean => agent?.role === 'master';

export const isSkillsTabSkill = (skill: ServerSkill): boolean =>
  skill.category === 'ecosystem' || skill.id.startsWith('script:') || skill.id.startsWith('prompt:');

function matches(skill: ServerSkill, needle: string): boolean {
  if (!needle) return true;
  return [skill.title, skill.id, skill.description].some((text) => (text ?? '').toLowerCase().includes(needle));
}

/** The rows of the "Skills" or "系统工具" tab. */
export function listedSkills(skills: readonly ServerSkill[], tab: 'Skills' | '系统工具', search: string, agent?: SkillAgent | null): ServerSkill[] {
  const needle = search.trim().toLowerCase();
  return skills
    .filter((skill) => !skill.owner_agent_id)
    .filter((skill) => !isMaster(agent) || skill.id === MASTER_SKILL)
    .filter((skill) => isSkillsTabSkill(skill) === (tab === 'Skills'))
    .filter((skill) => matches(skill, needle));
}

export const agentSkillList = (agent: SkillAgent | null | undefined): string[] =>
  Array.isArray(agent?.skills) ? agent.skills.filter((id): id is string => typeof id === 'string') : [];

/** The switched-on ids as the dialog shows them. */
export function enabledSkills(agent: SkillAgent | null | undefined): Set<string> {
  const list = agentSkillList(agent);
  return new Set(isMaster(agent) ? list.filter((id) => id === MASTER_SKILL) : list);
}

/**
 * The list saved when one skill is toggled: the agent's whole list with only that id added or removed,
 * so skills the dialog does not show (agent-owned ones, the supervisor's others) stay as they were.
 */
export function toggledList(full: readonly string[], id: string): string[] {
  return full.includes(id) ? full.filter((entry) => entry !== id) : [...full, id];
}

export function dialogTabs(mode: ManagerMode): SkillTab[] {
  if (mode === 'create') return ['身份', 'Skills'];
  if (mode === 'agent') return ['身份', 'Skills', 'MCP', '系统工具'];
  return ['Skills', 'MCP', '系统工具'];
}

export function initialTab(mode: ManagerMode, requested: string | null | undefined): SkillTab {
  const tabs = dialogTabs(mode);
  const asked = tabs.find((tab) => tab === requested);
  if (asked) return asked;
  return mode === 'chat' ? '系统工具' : '身份';
}

export function dialogTitle(mode: ManagerMode, draftName: string, agentName: string | null): string {
  if (mode === 'create') return draftName.trim() || NEW_AGENT_NAME;
  if (mode === 'agent') return agentName ?? '加载中...';
  return '技能管理';
}
