// Into an employee's chat, or its settings, through its newest conversation.
import { recordUsage } from '../../shell/api';
import { dialogs, openAgentChat, useUiStore, type AgentRecord } from '../../shell/state';
import { errorText } from '../errorText';

export async function startEmployeeChat(agent: AgentRecord): Promise<void> {
  try {
    const session = await openAgentChat(agent);
    recordUsage('agent.open', { agent_id: agent.id });
    const store = useUiStore.getState();
    store.activateChatTarget(agent.id, session.id);
    store.setTab('chat');
  } catch (error) {
    await dialogs.alert('打开助理失败', errorText(error));
  }
}

/** The editor ("身份") or the skills tab, with the employee's conversation secured first. */
export async function openEmployeeSettings(agent: AgentRecord, tab: '身份' | 'Skills'): Promise<void> {
  try {
    const session = await openAgentChat(agent);
    useUiStore.getState().setSkillManagerOpen(true, agent.id, session.id, tab);
  } catch (error) {
    await dialogs.alert('打开助理失败', errorText(error));
  }
}
