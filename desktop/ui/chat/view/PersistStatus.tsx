import type { ChatMessage, Conversation } from '../engine';
import { VIEW_TEXT } from './texts';

export function PersistStatus({ message, conversation }: { message: ChatMessage; conversation: Conversation | null }) {
  if (message.persistStatus === 'saving') return <span className="text-xs text-zinc-500">{VIEW_TEXT.saving}</span>;
  if (message.persistStatus !== 'failed') return null;
  return (
    <span className="flex items-center gap-2 text-xs">
      <span className="text-red-600 dark:text-red-400" title={message.persistError}>
        {VIEW_TEXT.unsaved}
      </span>
      <button type="button" className="underline" onClick={() => void conversation?.retryPersistMessage(message.id)}>
        {VIEW_TEXT.retrySave}
      </button>
    </span>
  );
}
