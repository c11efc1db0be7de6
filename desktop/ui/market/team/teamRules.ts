// Who shows on the team page and in what order.
import { agentDisplayName, orderAgents, type AgentRecord, type SessionRecord } from '../../shell/state';

/** The shell's order, with "boss" first under the product's own brand; search is over display names. */
export function teamMembers(agents: AgentRecord[], sessions: SessionRecord[], ownBrand: boolean, search: string): AgentRecord[] {
  const ordered = orderAgents(agents, sessions);
  const boss = ownBrand ? ordered.filter((agent) => agent.id === 'boss') : [];
  const rest = ownBrand ? ordered.filter((agent) => agent.id !== 'boss') : ordered;
  const needle = search.trim().toLowerCase();
  return [...boss, ...rest].filter((agent) => !needle || agentDisplayName(agent).toLowerCase().includes(needle));
}
