// Making a group conversation: its new member agents, its session and its entry in the groups setting.
import type { GroupTemplate, TemplateMember } from './groupTemplates';

export interface GroupPlan {
  template: GroupTemplate | null;
  /** Template members kept (the user may leave some out). */
  members: TemplateMember[];
  /** Existing agents ticked. */
  agentIds: string[];
  moderator: { enabled: boolean; model: string };
}

export interface GroupDevice {
  createAgent(record: Record<string, unknown>): Promise<unknown>;
  createSession(record: Record<string, unknown>): Promise<unknown>;
  listSettings(scope: string): Promise<unknown>;
  putSetting(record: Record<string, unknown>): Promise<unknown>;
}

const idOf = (reply: unknown): string => {
  const id = (reply as { id?: unknown } | null)?.id;
  if (typeof id !== 'string' || !id) throw new Error('missing id');
  return id;
};

export const hasMembers = (plan: GroupPlan): boolean => plan.members.length + plan.agentIds.length > 0;

/** The existing groups map of the global settings reply. */
function existingGroups(settings: unknown): Record<string, unknown> {
  const groups = (settings as { groups?: unknown } | null)?.groups;
  return groups && typeof groups === 'object' && !Array.isArray(groups) ? (groups as Record<string, unknown>) : {};
}

/**
 * Runs the steps in order and stops at the first failure, leaving what was made so far in place.
 * Answers the new session's id.
 */
export async function createGroup(plan: GroupPlan, device: GroupDevice): Promise<string> {
  const created: string[] = [];
  for (const member of plan.members) {
    created.push(idOf(await device.createAgent({ name: member.name, avatar: member.avatar, system_prompt: member.systemPrompt, model: plan.moderator.model })));
  }
  const sessionId = idOf(await device.createSession({ title: plan.template?.name ?? '新群组' }));
  const groups = existingGroups(await device.listSettings('global'));
  const entry = { members: [...created, ...plan.agentIds], moderator: { enabled: plan.moderator.enabled, model: plan.moderator.model } };
  await device.putSetting({ scope: 'global', key: 'groups', value: { ...groups, [sessionId]: entry } });
  return sessionId;
}

export function matchesSearch(needle: string, ...texts: (string | undefined)[]): boolean {
  const lowered = needle.trim().toLowerCase();
  return !lowered || texts.some((text) => (text ?? '').toLowerCase().includes(lowered));
}
