export type Segment = { text: string } | { nodeId: string };

const TOKEN = /@\[node:([^\]]+)\]/g;

/** Stored text → text runs and chips. */
export function parseTokens(text: string): Segment[] {
  const segments: Segment[] = [];
  let last = 0;
  for (const match of text.matchAll(TOKEN)) {
    if (match.index > last) segments.push({ text: text.slice(last, match.index) });
    segments.push({ nodeId: match[1] });
    last = match.index + match[0].length;
  }
  if (last < text.length) segments.push({ text: text.slice(last) });
  return segments;
}

export const serialiseTokens = (segments: readonly Segment[]): string =>
  segments.map((s) => ('nodeId' in s ? `@[node:${s.nodeId}]` : s.text)).join('');

export interface MentionEntry {
  nodeId: string;
  label: string;
  title: string;
  text: string;
  previewUrl?: string;
}

/** The @ list filtered by label, title or text, ignoring case. */
export function filterMentions(entries: readonly MentionEntry[], query: string): MentionEntry[] {
  const q = query.toLowerCase();
  return entries.filter((e) => [e.label, e.title, e.text].some((field) => field.toLowerCase().includes(q)));
}

/** The "@query" right before the caret, when one is being typed. */
export function mentionQuery(beforeCaret: string): string | null {
  const match = /@([^\s@]*)$/.exec(beforeCaret);
  return match ? match[1] : null;
}
