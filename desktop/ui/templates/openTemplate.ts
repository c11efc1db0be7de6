// Opening a template: a new conversation with the template's employee (else BOSS), its prompt
// and brief in the composer, nothing sent.
import { changes } from '../shell/api';
import { agentDisplayName, notices, useUiStore, type AgentRecord } from '../shell/state';
import { recordEvent } from '../shell/track';
import type { Template } from './catalogue';

export const NO_EMPLOYEE = '数字员工还没准备好，请稍后重试。';
export const OPEN_FAILED = '打开模板失败';
export const BRIEF_CONTEXT_ID = 'template-brief';
export const BRIEF_CONTEXT_NAME = '模板设计稿';
export const opened = (title: string) => `已新开对话「${title}」`;
export const fellBack = (boss: string) => `没找到对应的数字员工，已交给 ${boss}。`;
export const REPLACE_SAMPLES = '把【】里的示例换成你店里的信息再发送。';

const isVisible = (agent: AgentRecord) => agent.tags?.visibility !== 'internal' && agent.tags?.category !== 'app-internal-agent';

/** The template's employee among the visible agents, else BOSS; undefined when neither exists. */
export function employeeFor(template: Template, agents: readonly AgentRecord[]): { agent: AgentRecord; fallback: boolean } | undefined {
  const visible = agents.filter(isVisible);
  const own = visible.find((a) => a.id === template.agentId);
  if (own) return { agent: own, fallback: false };
  const boss = visible.find((a) => a.role === 'master');
  return boss ? { agent: boss, fallback: true } : undefined;
}

const idOf = (created: unknown) => {
  const record = created as { id?: unknown; session?: { id?: unknown } } | null;
  const id = record?.id ?? record?.session?.id;
  return typeof id === 'string' || typeof id === 'number' ? String(id) : undefined;
};

export async function openTemplate(template: Template, agents: readonly AgentRecord[]): Promise<void> {
  const employee = employeeFor(template, agents);
  if (!employee) return void notices.error(OPEN_FAILED, NO_EMPLOYEE);
  const agentId = employee.agent.id;
  try {
    recordEvent('template.open', { template_id: template.id, scene: template.scene, agent_id: agentId });
    const sessionId = idOf(await changes.createSession({ agent_id: agentId, title: template.title }));
    if (!sessionId) throw new Error('会话创建失败');
    recordEvent('session.create', { entry: 'template', template_id: template.id, conv_id: sessionId, agent_id: agentId });
    const ui = useUiStore.getState();
    ui.setChatComposerDraft(sessionId, {
      text: template.prompt,
      attachments: [],
      images: [],
      file_contexts: template.brief ? [{ id: BRIEF_CONTEXT_ID, name: BRIEF_CONTEXT_NAME, text: template.brief }] : [],
    });
    ui.activateChatTarget(agentId, sessionId);
    ui.setTab('chat');
    notices.success(opened(template.title), employee.fallback ? fellBack(agentDisplayName(employee.agent)) : REPLACE_SAMPLES);
  } catch (error) {
    notices.error(OPEN_FAILED, error instanceof Error ? error.message : String(error));
  }
}
