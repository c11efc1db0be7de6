// A provisional drawing of one message: its text, the pending state and the save status. The
// full message view replaces it through the thread's `MessageView` prop.
import type { ComponentType } from 'react';
import type { ChatMessage, Conversation } from '..';

export interface MessageViewProps {
  message: ChatMessage;
  conversation: Conversation | null;
  agentName: string;
}

export type MessageView = ComponentType<MessageViewProps>;

function PersistStatus({ message, conversation }: Pick<MessageViewProps, 'message' | 'conversation'>) {
  if (message.persistStatus === 'saving') return <span className="text-xs text-muted-foreground">保存中…</span>;
  if (message.persistStatus !== 'failed') return null;
  return (
    <span className="flex items-center gap-2 text-xs">
      <span className="text-destructive" title={message.persistError}>
        未保存
      </span>
      <button type="button" className="text-primary underline" onClick={() => void conversation?.retryPersistMessage(message.id)}>
        重试保存
      </button>
    </span>
  );
}

export function PlainMessageView({ message, conversation, agentName }: MessageViewProps) {
  const mine = message.role === 'user';
  return (
    <div data-testid="chat-message" data-role={message.role} data-message-id={message.id} className={`flex flex-col gap-1 ${mine ? 'items-end' : 'items-start'}`}>
      {!mine && <span className="text-xs text-muted-foreground">{message.name || agentName}</span>}
      <div
        className={`max-w-[80%] whitespace-pre-wrap break-words rounded-lg px-3 py-2 text-sm ${mine ? 'bg-primary text-primary-foreground' : 'bg-muted text-foreground'}`}
      >
        {message.content || (message.pending ? <span className="text-muted-foreground">…</span> : null)}
      </div>
      <PersistStatus message={message} conversation={conversation} />
    </div>
  );
}
