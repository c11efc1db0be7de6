// Which terminal skills the composer offers, which are on, which are locked, and where a toggle goes.

export interface DeviceSkill {
  id: string;
  title?: string;
  description?: string;
  icon?: string;
  dangerous?: boolean;
  owner_agent_id?: string;
}

export interface SkillRow {
  id: string;
  title: string;
  description: string;
  icon: { image: string } | { text: string };
  dangerous: boolean;
  on: boolean;
  locked: boolean;
}

export const SKILL_TEXT = {
  trigger: '终端技能',
  empty: '暂无可用技能（终端未连接或未配置）',
  bossNote: 'BOSS 为「轻」会议编排层，技能固定为会议编排。专业能力由它开会拉取或创建对应的专业助理完成。',
  note: '智能模式下启用的终端能力（Eino Agent 实际调用）；未勾选则为纯流式对话。',
  manage: '技能管理',
} as const;

export const MEETING_SKILL = 'meeting-orchestration';

/** Where a toggle is kept: the topic's list, the agent's record, or the global choice. */
export type SkillTarget = 'topic' | 'agent' | 'global';

export interface SkillContext {
  /** The conversation's agent, when there is one. */
  agent?: { id: string; role?: string; skills: string[] };
  hasTopic: boolean;
  /** The chosen skills of the topic, or the global choice without a topic. */
  chosen: string[];
}

export const isSupervisor = (context: SkillContext) => context.agent?.role === 'master';

export const skillTarget = (context: SkillContext): SkillTarget => (context.hasTopic ? 'topic' : context.agent ? 'agent' : 'global');

export function skillIcon(value: string | undefined): SkillRow['icon'] {
  const icon = value?.trim() ?? '';
  if (/^(data:|https?:\/\/|\/)/.test(icon)) return { image: icon };
  return { text: icon || '🧩' };
}

/** The device's skills for the agent as rows, without skills that belong to another agent. */
export function skillRows(skills: DeviceSkill[], context: SkillContext): SkillRow[] {
  const offered = skills.filter((skill) => skill && typeof skill.id === 'string' && !skill.owner_agent_id);
  const configured = new Set(context.agent?.skills ?? []);
  const row = (skill: DeviceSkill, on: boolean, locked: boolean): SkillRow => ({
    id: skill.id,
    title: skill.title || skill.id,
    description: skill.description ?? '',
    icon: skillIcon(skill.icon),
    dangerous: skill.dangerous === true,
    on,
    locked,
  });
  if (isSupervisor(context)) {
    const meeting = offered.find((skill) => skill.id === MEETING_SKILL) ?? { id: MEETING_SKILL };
    return [row(meeting, true, true)];
  }
  const target = skillTarget(context);
  return offered.map((skill) => {
    if (target === 'agent') return row(skill, configured.has(skill.id), false);
    const locked = target === 'topic' && configured.has(skill.id);
    return row(skill, locked || context.chosen.includes(skill.id), locked);
  });
}

/** The list a toggle of `id` leaves behind. */
export const toggled = (list: string[], id: string) => (list.includes(id) ? list.filter((skill) => skill !== id) : [...list, id]);
