const LIST_LINE = /^\s*(?:\d+[.、)]|[-*+])\s/;
const LEAD_IN_WORDS = ['请告诉', '请提供', '请确认', '请补充', '请回复', '请说明', '需要你', '需要您', '需要老板', '麻烦你'];
const SHORT_LIMIT = 60;

export const isListLine = (line: string): boolean => LIST_LINE.test(line);

export function isLeadInLine(line: string): boolean {
  const trimmed = line.replace(/[*_\s]+$/, '');
  return /[:：]$/.test(trimmed) || LEAD_IN_WORDS.some((word) => line.includes(word));
}

const addressesUser = (text: string): boolean => /你|您|老板/.test(text);
const lines = (paragraph: string): string[] => paragraph.split('\n');
const isListParagraph = (paragraph: string): boolean => isListLine(lines(paragraph)[0]);
const isLeadInParagraph = (paragraph: string): boolean => !isListParagraph(paragraph) && isLeadInLine(lines(paragraph).at(-1)!);
const isShort = (paragraph: string): boolean => paragraph.length <= SHORT_LIMIT && !lines(paragraph).some(isListLine);

/** Index of the first list paragraph of the run ending right before `index`. */
function backOverLists(paragraphs: string[], index: number): number {
  let start = index;
  while (start > 0 && isListParagraph(paragraphs[start - 1])) start--;
  return start;
}

function sectionStart(paragraphs: string[], n: number): number | null {
  const paragraph = paragraphs[n];
  let start: number | null = null;
  if (/[?？]/.test(paragraph)) {
    start = backOverLists(paragraphs, n);
    if (start > 0 && isLeadInParagraph(paragraphs[start - 1])) start--;
  } else {
    const [first, second] = lines(paragraph);
    if (isLeadInLine(first) && second !== undefined && isListLine(second)) start = n;
    else if (isListParagraph(paragraph)) {
      const runStart = backOverLists(paragraphs, n);
      if (runStart > 0 && isLeadInParagraph(paragraphs[runStart - 1])) start = runStart - 1;
    }
  }
  if (start === null) return null;
  return addressesUser(paragraphs.slice(start, n + 1).join('\n')) ? start : null;
}

export interface TrailingQuestions {
  body: string;
  questions: string;
}

/** Questions the agent left at the end of a finished reply, split from the body; null when none. */
export function detectTrailingQuestions(reply: string): TrailingQuestions | null {
  const paragraphs = reply.trim().split(/\n[^\S\n]*\n\s*/);
  const last = paragraphs.length - 1;
  for (let n = last; n >= Math.max(0, last - 2); n--) {
    if (n < last && !isShort(paragraphs[n + 1])) return null;
    const start = sectionStart(paragraphs, n);
    if (start === null) continue;
    const section = paragraphs.slice(start).join('\n\n');
    if (start === 0 || section.includes('```') || !addressesUser(section)) return null;
    return { body: paragraphs.slice(0, start).join('\n\n'), questions: section };
  }
  return null;
}
