import { recordUsage } from '../../shell/api';
import { freshSession, notices, useUiStore, type AgentRecord } from '../../shell/state';

// "新建任务": the supervisor plans new work in a chat, so the button opens that chat.

export interface AgentsState {
  loading: boolean;
  failed: boolean;
  agents: AgentRecord[] | undefined;
}

let starting = false;

export async function startNewTask(state: AgentsState): Promise<void> {
  if (starting) return;
  if (state.loading) return void notices.error('BOSS 正在加载', '请稍后重试。');
  if (state.failed || !state.agents) return void notices.error('打开 BOSS 失败', 'BOSS 会话信息加载失败，请稍后重试。');
  const boss = state.agents.find((agent) => agent.id === 'boss');
  if (!boss) return void notices.error('未找到 BOSS', '请确认数字员工已初始化后重试。');
  starting = true;
  recordUsage('task.create_start', { entry: 'boss' });
  try {
    const session = await freshSession(boss);
    const ui = useUiStore.getState();
    ui.activateChatTarget(boss.id, session.id);
    ui.setTab('chat');
  } catch (error) {
    notices.error('打开 BOSS 失败', (error as Error)?.message || '请稍后重试。');
  } finally {
    starting = false;
  }
}
