// Which members a conversation has and how the engine is told about them: a topic with members
// other than the chair is a meeting, a session listed in the group settings is a group.
import type { EngineInputs, Member } from '../engine';

export interface TopicMemberRecord {
  agent_id?: string;
  agent_name?: string;
  avatar?: string;
  system_prompt?: string;
  model?: string;
  role?: string;
}

export interface GroupSetting {
  members?: unknown;
  moderator?: { enabled?: boolean; model?: string } & Record<string, unknown>;
}

export interface AgentLike {
  id: string;
  name?: string;
  avatar?: string;
  system_prompt?: string;
  model?: string;
}

export interface MemberSources {
  topicId: string;
  threadId?: string;
  sessionTitle?: string;
  sessionAgentId?: string;
  sessionAgentSkills?: string[];
  topicMembers: TopicMemberRecord[];
  groups: Record<string, GroupSetting | undefined> | undefined;
  sessionId: string;
  agents: AgentLike[];
  model: string;
}

export const MEMBER_FALLBACK_NAME = '成员';
export const MEETING_TITLE_DEFAULT = '会议';

const nonEmpty = (value: string | undefined) => (value ? value : undefined);

function meetingMembers(records: TopicMemberRecord[]): Member[] {
  return records
    .filter((record) => record.role !== 'chair' && record.agent_id)
    .map((record) => ({
      id: record.agent_id!,
      name: record.agent_name || MEMBER_FALLBACK_NAME,
      avatar: record.avatar,
      systemPrompt: record.system_prompt,
      model: nonEmpty(record.model),
    }));
}

function groupMemberIds(setting: GroupSetting | undefined): string[] {
  const list = setting?.members;
  return Array.isArray(list) ? list.filter((id): id is string => typeof id === 'string' && id !== '') : [];
}

function groupMembers(ids: string[], agents: AgentLike[]): Member[] {
  const byId = new Map(agents.map((agent) => [agent.id, agent]));
  return ids.flatMap((id) => {
    const agent = byId.get(id);
    if (!agent) return [];
    return [{ id, name: agent.name || MEMBER_FALLBACK_NAME, avatar: agent.avatar, systemPrompt: agent.system_prompt, model: nonEmpty(agent.model) }];
  });
}

export type ConversationKind = 'meeting' | 'group' | 'single';

export function conversationKind(topicMembers: TopicMemberRecord[], group: GroupSetting | undefined): ConversationKind {
  if (meetingMembers(topicMembers).length > 0) return 'meeting';
  if (groupMemberIds(group).length > 0) return 'group';
  return 'single';
}

export function deriveEngineInputs(sources: MemberSources): EngineInputs & { kind: ConversationKind } {
  const group = sources.groups?.[sources.sessionId];
  const kind = conversationKind(sources.topicMembers, group);
  const members =
    kind === 'meeting' ? meetingMembers(sources.topicMembers) : kind === 'group' ? groupMembers(groupMemberIds(group), sources.agents) : [];
  const orchestration =
    kind === 'meeting'
      ? { enabled: false, model: sources.model }
      : kind === 'group'
        ? { ...group?.moderator, enabled: group?.moderator?.enabled !== false }
        : undefined;
  return {
    kind,
    topicId: sources.topicId,
    threadId: sources.threadId,
    members,
    groupTitle: sources.sessionTitle || MEETING_TITLE_DEFAULT,
    orchestration,
    meeting: kind === 'meeting',
    singleAgent: members.length === 0,
    sessionAgentId: sources.sessionAgentId,
    sessionAgentSkills: sources.sessionAgentSkills,
  };
}
