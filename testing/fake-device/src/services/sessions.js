// Creating conversations and making sure the master agent exists, over the shell's agents and sessions.
import { sendJson } from '../http-util.js';
import { uiData } from './ui.js';

function ensureMaster(ctx) {
  const data = uiData(ctx.state);
  let master = data.agents.find((agent) => agent.role === 'master');
  if (!master) {
    master = { id: 'boss', name: '主管', role: 'master' };
    data.agents.push(master);
  }
  sendJson(ctx.res, 200, master);
}

function createSession(ctx) {
  const data = uiData(ctx.state);
  const agentId = ctx.json?.agent_id;
  if (typeof agentId !== 'string' || !agentId) return sendJson(ctx.res, 400, { error: 'agent_id required' });
  const now = new Date().toISOString();
  const session = { id: `session-${data.sessions.length + 1}`, agent_id: agentId, title: ctx.json?.title ?? '', created_at: now, updated_at: now };
  data.sessions.push(session);
  sendJson(ctx.res, 200, session);
}

export const sessionRoutes = [
  { method: 'POST', path: '/api/agents/ensure-master', handler: ensureMaster },
  { method: 'POST', path: '/api/sessions', handler: createSession },
];
