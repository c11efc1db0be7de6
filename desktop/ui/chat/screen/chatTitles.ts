// The texts the chat header and composer derive from the conversation.
import { agentDisplayName, type AgentRecord } from '../../shell/state';
import { UNTITLED_TOPIC } from '../../shell/state/agents';

export const DEFAULT_TOPIC_TITLE = '默认话题';
export const GROUP_TITLE = '群组';

export interface TitleSources {
  multi: boolean;
  agent?: AgentRecord;
  sessionTitle?: string;
  topicTitle?: string;
}

export function headerTitle({ multi, agent, sessionTitle, topicTitle }: TitleSources): string {
  if (multi) return sessionTitle || topicTitle || GROUP_TITLE;
  if (agent) return agentDisplayName(agent, sessionTitle || topicTitle || DEFAULT_TOPIC_TITLE);
  return sessionTitle || topicTitle || DEFAULT_TOPIC_TITLE;
}

/** Built-in brand with an agent and more than one agent known. */
export function composerPlaceholder(builtInBrand: boolean, agent: AgentRecord | undefined, agentCount: number): string | undefined {
  return builtInBrand && agent && agentCount > 1 ? `对 ${agentDisplayName(agent)} 说点什么…` : undefined;
}

/** A title the first message may replace: empty, the untitled one, or the agent's own name. */
export function isDefaultTitle(title: string | undefined, agent: AgentRecord | undefined): boolean {
  const trimmed = title?.trim() ?? '';
  return trimmed === '' || trimmed === UNTITLED_TOPIC || (!!agent && trimmed === agentDisplayName(agent));
}
