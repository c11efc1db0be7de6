// Long finished replies fold to their opening paragraph with the titles of what is hidden.

export const FOLD_LIMIT = 600;

export interface Fold {
  shown: string;
  hiddenTitles: string[];
}

const HEADING = /^#{1,6}\s+(.*)$/;

/** Titles of the shallowest headings outside code, without emphasis marks and backticks. */
function topLevelHeadings(text: string): string[] {
  const headings: Array<{ level: number; title: string }> = [];
  let inFence = false;
  for (const line of text.split('\n')) {
    if (line.trimStart().startsWith('```')) inFence = !inFence;
    const match = inFence ? null : /^(#{1,6})\s+(.*)$/.exec(line);
    if (match) headings.push({ level: match[1].length, title: match[2].replace(/[*_`]/g, '').trim() });
  }
  const top = Math.min(...headings.map((heading) => heading.level));
  return headings.filter((heading) => heading.level === top).map((heading) => heading.title);
}

/** The folded form of a finished reply's text, or null when nothing should fold. */
export function foldText(text: string): Fold | null {
  const trimmed = text.trim();
  if (trimmed.length <= FOLD_LIMIT) return null;
  const paragraphs = trimmed.split(/\n\s*\n/);
  const count = HEADING.test(paragraphs[0].trim()) ? 2 : 1;
  if (paragraphs.length <= count) return null;
  const shown = paragraphs.slice(0, count).join('\n\n');
  const hidden = paragraphs.slice(count).join('\n\n');
  if ((shown.match(/```/g)?.length ?? 0) % 2 === 1) return null;
  if (hidden.includes('![')) return null;
  const shownTitles = new Set(topLevelHeadings(shown));
  const titles = topLevelHeadings(hidden).filter((title) => title && !shownTitles.has(title));
  return { shown, hiddenTitles: titles.length >= 2 ? titles : [] };
}
