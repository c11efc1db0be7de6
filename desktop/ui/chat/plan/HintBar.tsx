// Above the composer while the conversation has a plan: a nudge to start a new conversation.
import { X } from 'lucide-react';
import { useState } from 'react';
import { dismissHint, isHintDismissed } from './hintStore';
import { HINT_CLOSE, HINT_NEW, HINT_TEXT } from './texts';

export function HintBar({ topicId, onNewConversation }: { topicId: string; onNewConversation?: () => void }) {
  const [dismissed, setDismissed] = useState(() => isHintDismissed(topicId));
  if (dismissed) return null;
  return (
    <div data-testid="plan-hint" className="mx-4 mb-1 flex items-center gap-2 rounded-md bg-muted px-3 py-1 text-xs text-muted-foreground">
      <span className="flex-1">{HINT_TEXT}</span>
      {onNewConversation && (
        <button type="button" data-track="plan_new" onClick={onNewConversation} className="text-primary">
          {HINT_NEW}
        </button>
      )}
      <button
        type="button"
        aria-label={HINT_CLOSE}
        onClick={() => {
          dismissHint(topicId);
          setDismissed(true);
        }}
      >
        <X className="h-3 w-3" />
      </button>
    </div>
  );
}
