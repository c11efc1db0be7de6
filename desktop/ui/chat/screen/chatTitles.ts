// The texts the chat header and composer derive from the conversation.
import { agentDisplayName, type AgentRecord } from '../../shell/state';
import { recordTime, UNTITLED_TOPIC } from '../../shell/state/agents';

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

export const AUTO_TITLE_MIN_AGE_MS = 5000;

export interface AutoTitleFacts {
  multi: boolean;
  topicBelongs: boolean;
  title: string | undefined;
  agent: AgentRecord | undefined;
}

/** The first message of a conversation names it when its title is still a default one. */
export function titleOnFirstSend(facts: AutoTitleFacts & { hasUserMessage: boolean }, shown: string): string | undefined {
  if (facts.multi || !facts.topicBelongs || facts.hasUserMessage || !isDefaultTitle(facts.title, facts.agent)) return undefined;
  return shown.trim() || undefined;
}

/** Opening a conversation that was used but never named looks for its first message. */
export function titleOnOpenWanted(facts: AutoTitleFacts & { threadActive: boolean; createdAt?: string | number; updatedAt?: string | number }): boolean {
  if (facts.multi || facts.threadActive || !facts.topicBelongs || !isDefaultTitle(facts.title, facts.agent)) return false;
  const created = recordTime({ updated_at: facts.createdAt });
  const updated = recordTime({ updated_at: facts.updatedAt });
  return !!created && !!updated && updated >= created + AUTO_TITLE_MIN_AGE_MS;
}

/** "{s}s" under a minute, else "{m}m {s}s". */
export function elapsedText(ms: number): string {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  return seconds < 60 ? `${seconds}s` : `${Math.floor(seconds / 60)}m ${seconds % 60}s`;
}
