// One message of the thread: the user's bubble or the agent's reply.
import { memo } from 'react';
import { AssistantReply } from './AssistantReply';
import type { MessageViewProps } from './types';
import { UserMessage } from './UserMessage';

export const MessageView = memo(function MessageView(props: MessageViewProps) {
  return props.message.role === 'user' ? <UserMessage {...props} /> : <AssistantReply {...props} />;
});
