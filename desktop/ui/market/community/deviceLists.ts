// The device lists that decide an item's installed state, read through the shared query cache.
import { useQuery } from '@tanstack/react-query';
import { markStale, queries } from '../../shell/api';
import type { DeviceLists } from './installed';

const listOf = <T,>(value: unknown, key: string): T[] => {
  if (Array.isArray(value)) return value as T[];
  const inner = (value as Record<string, unknown> | null)?.[key];
  return Array.isArray(inner) ? (inner as T[]) : [];
};

export function useDeviceLists(): DeviceLists {
  const agents = useQuery(queries.agents());
  const serverSkills = useQuery(queries.serverSkills());
  const mcpServers = useQuery(queries.mcpServers());
  const scriptSkillDefs = useQuery(queries.scriptSkillDefs());
  return {
    agents: listOf(agents.data, 'agents'),
    serverSkills: listOf(serverSkills.data, 'skills'),
    mcpServers: listOf(mcpServers.data, 'servers'),
    scriptSkillDefs: listOf(scriptSkillDefs.data, 'skills'),
  };
}

export const refreshSkillLists = () =>
  Promise.all([markStale('server-skills'), markStale('mcp-servers'), markStale('prompt-skills'), markStale('script-skill-defs')]);

export const refreshAgentLists = () => Promise.all([markStale('agents'), markStale('sessions')]);
