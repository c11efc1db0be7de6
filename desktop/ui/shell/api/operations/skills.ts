import { path, queryText } from '../../device/path';
import { del, get, patch, post } from '../deviceRequest';

type Record_ = Record<string, unknown>;

async function listOf(promise: Promise<unknown>, key: string): Promise<unknown[]> {
  const reply = (await promise) as Record<string, unknown> | null;
  const list = reply?.[key];
  return Array.isArray(list) ? list : [];
}

const mcp = (id: string) => path`/api/mcp/servers/${id}`;

export const skillOperations = {
  listSkills: (agentId?: string) => listOf(get(`/api/skills${queryText({ agent_id: agentId })}`), 'skills'),

  listMCPServers: (agentId?: string) => listOf(get(`/api/mcp/servers${queryText({ agent_id: agentId })}`), 'servers'),
  addMCPServer: (record: Record_) => post('/api/mcp/servers', record),
  removeMCPServer: (id: string) => del(mcp(id)),
  refreshMCPServer: (id: string) => post(`${mcp(id)}/refresh`),
  setMCPServerEnabled: (id: string, enabled: boolean) => patch(mcp(id), { enabled }),
  setMCPToolPermission: (id: string, tool: string, permission: string) =>
    patch(`${mcp(id)}${path`/tools/${tool}`}`, { permission }),
  getMCPRegistry: async () => {
    try {
      return await listOf(get('/api/mcp/registry'), 'entries');
    } catch {
      return [];
    }
  },

  listPromptSkills: () => listOf(get('/api/prompt-skills'), 'skills'),
  addPromptSkill: (record: Record_) => post('/api/prompt-skills', record),
  removePromptSkill: (id: string) => del(path`/api/prompt-skills/${id}`),
  importPromptSkill: (record: Record_) => post('/api/prompt-skills/import', record),

  listScriptSkills: () => listOf(get('/api/script-skills'), 'skills'),
  addScriptSkill: (record: Record_) => post('/api/script-skills', record),
  removeScriptSkill: (id: string) => del(path`/api/script-skills/${id.replace(/^script:/, '')}`),

  listExperts: () => listOf(get('/api/experts'), 'experts'),
  addExpert: (record: Record_) => listOf(post('/api/experts', record), 'experts'),
  removeExpert: (id: string) => listOf(del(path`/api/experts/${id}`), 'experts'),
};
