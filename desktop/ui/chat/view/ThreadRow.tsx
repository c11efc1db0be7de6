// One row of the thread: a handoff notice, a round of members side by side, or a single message.
import { memo } from 'react';
import type { ChatMessage, Conversation } from '../engine';
import type { MessageGroup } from './groups';
import { MessageView } from './MessageView';
import { RoundView } from './RoundView';

export interface ThreadRowProps {
  group: MessageGroup;
  conversation: Conversation | null;
  agentName: string;
  /** Id of the agent's latest reply: only it takes actions. */
  latestId: string | undefined;
  viewOnly: boolean;
  /** The sent message that may be supplemented, and how. */
  supplementId?: string;
  onSupplement?: (message: ChatMessage, text: string) => void;
}

function ThreadRowView({ group, conversation, agentName, latestId, viewOnly, supplementId, onSupplement }: ThreadRowProps) {
  if (group.type === 'notice')
    return (
      <p data-testid="chat-message" data-role="notice" data-message-id={group.message.id} className="mx-auto max-w-[80%] text-center text-xs text-zinc-500 dark:text-zinc-400">
        {group.message.content}
      </p>
    );
  if (group.type === 'round') return <RoundView messages={group.messages} conversation={conversation} agentName={agentName} />;
  const { message } = group;
  return <MessageView message={message} conversation={conversation} agentName={agentName} latest={message.id === latestId} viewOnly={viewOnly} onSupplement={message.id === supplementId ? onSupplement : undefined} />;
}

/** Two groups that draw the same: the grouping is rebuilt on every change of the list, its messages are not. */
function sameGroup(a: MessageGroup, b: MessageGroup): boolean {
  if (a === b) return true;
  if (a.type === 'round' || b.type === 'round') {
    return a.type === 'round' && b.type === 'round' && a.round === b.round && a.messages.length === b.messages.length && a.messages.every((m, i) => m === b.messages[i]);
  }
  return a.type === b.type && a.message === b.message;
}

// while a reply streams only its own row draws again
export const ThreadRow = memo(ThreadRowView, (a, b) => {
  const { group: groupA, ...restA } = a;
  const { group: groupB, ...restB } = b;
  return sameGroup(groupA, groupB) && (Object.keys(restA) as (keyof typeof restA)[]).every((key) => restA[key] === restB[key]) && Object.keys(restA).length === Object.keys(restB).length;
});

/** The key of a row: a round keeps its own while members join it. */
export const groupKey = (group: MessageGroup) => (group.type === 'round' ? `round:${group.round}` : group.message.id);

/** The user's latest sent message: the one a supplement adds to. */
export function latestUserMessageId(messages: readonly ChatMessage[]): string | undefined {
  for (let index = messages.length - 1; index >= 0; index -= 1) if (messages[index].role === 'user') return messages[index].id;
  return undefined;
}

/** The agent's latest reply in the thread. */
export function latestReplyId(groups: MessageGroup[]): string | undefined {
  for (let index = groups.length - 1; index >= 0; index -= 1) {
    const group = groups[index];
    if (group.type === 'single' && group.message.role === 'assistant') return group.message.id;
    if (group.type === 'round') return group.messages.at(-1)?.id;
  }
  return undefined;
}
