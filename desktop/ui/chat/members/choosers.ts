// Which agents the members panel offers to add.
export interface ChooserAgent {
  id: string;
  name?: string;
  role?: string;
  tags?: { visibility?: string; category?: string } | null;
}

export const isHiddenAgent = (agent: ChooserAgent) => agent.tags?.visibility === 'internal' || agent.tags?.category === 'app-internal-agent';

/** A meeting offers visible agents that are not in the topic (chair included), not the session's own and not BOSS. */
export function meetingChoices<T extends ChooserAgent>(agents: readonly T[], topicMemberIds: readonly string[], sessionAgentId: string | undefined): T[] {
  return agents.filter((a) => !isHiddenAgent(a) && !topicMemberIds.includes(a.id) && a.id !== sessionAgentId && a.role !== 'master');
}

/** A group offers every agent not yet listed, BOSS and hidden agents included. */
export function groupChoices<T extends ChooserAgent>(agents: readonly T[], memberIds: readonly string[]): T[] {
  return agents.filter((a) => !memberIds.includes(a.id));
}
