// While a reply runs: who is working and for how long since the last user message.
import { useEffect, useState } from 'react';
import type { ChatMessage } from '..';
import { elapsedText } from './chatTitles';

export function showsRunningIndicator(running: boolean, messages: ChatMessage[]): boolean {
  const last = messages.at(-1);
  const onlyPendingReply = !!last && last.role === 'assistant' && !!last.pending && !last.content;
  return running && !onlyPendingReply;
}

export function RunningIndicator({ name, messages }: { name: string; messages: ChatMessage[] }) {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);
  const lastUser = [...messages].reverse().find((m) => m.role === 'user');
  const since = lastUser ? Date.parse(lastUser.createdAt) : NaN;
  return (
    <div data-testid="running-indicator" className="mx-4 mb-2 flex items-center gap-2 text-xs text-muted-foreground">
      <span className="grid grid-cols-3 gap-px" aria-hidden>
        {Array.from({ length: 9 }, (_, i) => (
          <span key={i} className="h-1 w-1 animate-pulse bg-primary" style={{ animationDelay: `${(i % 4) * 120}ms` }} />
        ))}
      </span>
      {name && <span className="font-medium text-foreground">{name}</span>}
      <span>运行中</span>
      {Number.isFinite(since) && <span>{elapsedText(now - since)}</span>}
    </div>
  );
}
