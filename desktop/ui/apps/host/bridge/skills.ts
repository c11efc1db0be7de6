import { appName } from '../../appRecord';
import { requireAppId } from './common';
import type { BridgeDeps, BridgeMethod, CallContext } from './types';

export const NO_SKILL_TEXT = '该应用还没有注册为终端技能，请确认应用 manifest 已声明 Agent 能力。';

async function findSkill(context: CallContext, deps: BridgeDeps) {
  const id = requireAppId(context);
  const skill = (await deps.skills.serverSkills()).find((entry) => String(entry.id) === id);
  const title = typeof skill?.title === 'string' && skill.title ? skill.title : context.app ? appName(context.app) : id;
  return { id, skill, title };
}

export const skillMethods: Record<string, BridgeMethod> = {
  getAppSkillStatus: async (_params, context, deps) => {
    const { id, skill, title } = await findSkill(context, deps);
    return { id, available: Boolean(skill), enabled: deps.skills.enabled().includes(id), title };
  },
  enableAppSkill: async (_params, context, deps) => {
    const { id, skill, title } = await findSkill(context, deps);
    if (!skill) throw new Error(NO_SKILL_TEXT);
    if (!deps.skills.enabled().includes(id)) deps.skills.toggle(id);
    return { id, available: true, enabled: true, title };
  },
  disableAppSkill: async (_params, context, deps) => {
    const id = requireAppId(context);
    if (deps.skills.enabled().includes(id)) deps.skills.toggle(id);
    return { id, enabled: false };
  },
};
