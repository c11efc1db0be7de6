// Quick actions under the latest reply: each sends its message once; "先这样吧" ends the reply.
import { useState } from 'react';
import type { ReplySuggestion } from './useReplySuggestion';
import { ACTION_SENT, END_REPLY, REPLY_ENDED } from './texts';

export function SuggestionActions({ suggestion, send }: { suggestion: ReplySuggestion | undefined; send(text: string): Promise<boolean> }) {
  const [chosen, setChosen] = useState<{ replyId: string; index: number }>();
  if (!suggestion) return null;
  if (suggestion.ended) return <p data-testid="reply-ended" className="mx-4 mb-2 text-xs text-muted-foreground">{REPLY_ENDED}</p>;
  if (suggestion.actions.length === 0) return null;
  const locked = chosen?.replyId === suggestion.replyId;
  const pick = async (index: number, message: string) => {
    setChosen({ replyId: suggestion.replyId, index });
    if (!(await send(message))) setChosen(undefined);
  };
  return (
    <div data-testid="reply-actions" className="mx-4 mb-2 flex flex-wrap gap-1">
      {suggestion.actions.map((action, index) => (
        <button key={index} type="button" disabled={locked} onClick={() => void pick(index, action.message)} className="rounded-full border border-border px-3 py-0.5 text-xs disabled:opacity-60">
          {locked && chosen?.index === index ? ACTION_SENT : action.label}
        </button>
      ))}
      <button type="button" disabled={locked} onClick={suggestion.end} className="rounded-full px-3 py-0.5 text-xs text-muted-foreground disabled:opacity-60">
        {END_REPLY}
      </button>
    </div>
  );
}
