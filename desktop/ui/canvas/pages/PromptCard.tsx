// A prompt in a grid: cover, title, date, description or prompt, tags, and the caller's actions.
import type { ReactNode } from 'react';
import { beijingDate } from '../../shared/time/beijing';
import type { PromptEntry } from './promptSource';

export const promptDate = (time: string): string => beijingDate(Date.parse(time)) ?? '';

/** Cover pictures come from the prompt source: drawn as images only, never followed. */
const httpUrl = (url: string): string | undefined => (/^https?:\/\//i.test(url) ? url : undefined);

export function PromptCard({ entry, onOpen, children }: { entry: PromptEntry; onOpen?(): void; children: ReactNode }) {
  const cover = httpUrl(entry.coverUrl);
  return (
    <article data-testid="prompt-card" className="flex h-full flex-col gap-2 rounded-lg border border-border bg-card p-3 text-card-foreground">
      <button type="button" className="flex flex-col gap-2 text-left" onClick={onOpen} disabled={!onOpen}>
        {cover && <img src={cover} alt="" referrerPolicy="no-referrer" className="h-32 w-full rounded object-cover" />}
        <span className="font-medium">{entry.title}</span>
        <span className="text-xs text-muted-foreground">{promptDate(entry.updatedAt)}</span>
        <span className="line-clamp-3 text-xs">{entry.description || entry.prompt}</span>
      </button>
      {entry.tags.length > 0 && <p className="text-xs text-muted-foreground">{entry.tags.join(' · ')}</p>}
      <div className="mt-auto flex flex-wrap gap-1">{children}</div>
    </article>
  );
}
