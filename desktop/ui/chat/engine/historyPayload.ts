// The history sent with a turn.
import { OTHER_MEMBER_PREFIX } from './texts';
import type { ChatMessage } from './types';

export const HANDOFF_NOTICE = 'handoff_notice';

const settled = (m: ChatMessage) => m.persistStatus !== 'saving' && m.persistStatus !== 'failed';

export function plainHistory(messages: ChatMessage[]): unknown[] {
  return messages
    .filter((m) => (m.content || m.attachments?.length) && settled(m))
    .map((m) => ({ role: m.role, content: m.content, attachments: (m.attachments ?? []).filter((a) => a.file_id) }));
}

/** Group history as seen by `addressedAgentId`: other speakers' output comes as marked user entries. */
export function groupHistory(messages: ChatMessage[], addressedAgentId: string): unknown[] {
  return messages
    .filter((m) => m.content && m.kind !== HANDOFF_NOTICE && settled(m))
    .map((m) =>
      m.role === 'assistant' && m.name && m.agentId !== addressedAgentId
        ? { role: 'user', content: `${OTHER_MEMBER_PREFIX(m.name)}\n${m.content}` }
        : { role: m.role, content: m.content },
    );
}
