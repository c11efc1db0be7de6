import type { Citation } from './read';

export function CitationList({ summary, citations }: { summary: string; citations: Citation[] }) {
  return (
    <div className="space-y-2" data-result="citation-list">
      {summary && <p className="text-sm">{summary}</p>}
      {citations.map((citation, index) => (
        <div key={index} className="rounded border border-zinc-200 p-2 text-sm dark:border-zinc-700">
          <div className="flex gap-2">
            <span className="font-medium">{citation.title}</span>
            {citation.score && <span className="ml-auto text-xs text-zinc-500 dark:text-zinc-400">{citation.score}</span>}
          </div>
          {citation.snippet && <p className="line-clamp-3 text-xs text-zinc-600 dark:text-zinc-300">{citation.snippet}</p>}
          {citation.source && <p className="text-xs text-zinc-500 dark:text-zinc-400">来源：{citation.source}</p>}
        </div>
      ))}
    </div>
  );
}
