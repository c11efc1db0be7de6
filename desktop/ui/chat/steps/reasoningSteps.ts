// Reasoning text cut into titled steps for the thinking block.

export interface ReasoningStep {
  title: string;
  body: string;
}

const HEADING = /^#{1,6}\s+(.+)$/;
const BOLD_LINE = /^\*\*(.+)\*\*[:：]?$/;
const NUMBERED = /^\d+[.、)）]\s+/;
const LEAD_IN = /^(思考过程|思路|分析过程)[:：]\s*/;
const SENTENCE_END = /[。！？!?]/;

const cleanTitle = (text: string) => text.replace(/\*\*|__|`/g, '').trim();

/** The text up to and including the first sentence end that has more text after it. */
export function firstSentence(text: string): { title: string; rest: string } {
  const match = SENTENCE_END.exec(text);
  if (match && match.index + 1 < text.trim().length) {
    return { title: text.slice(0, match.index + 1), rest: text.slice(match.index + 1).trim() };
  }
  return { title: text, rest: '' };
}

function step(titleText: string, body = ''): ReasoningStep {
  return { title: cleanTitle(titleText), body };
}

function fromSentence(text: string): ReasoningStep {
  const { title, rest } = firstSentence(text.trim());
  return step(title, rest);
}

const append = (target: ReasoningStep, line: string) => {
  target.body = target.body ? `${target.body}\n${line}` : line;
};

function byHeadings(lines: string[]): ReasoningStep[] {
  const steps: ReasoningStep[] = [];
  for (const line of lines) {
    const trimmed = line.trim();
    const heading = HEADING.exec(trimmed) ?? BOLD_LINE.exec(trimmed);
    if (heading) steps.push(step(heading[1]));
    else if (!trimmed) continue;
    else if (steps.length) append(steps[steps.length - 1], line);
    else steps.push(fromSentence(trimmed));
  }
  return steps;
}

function numberedStep(line: string): ReasoningStep {
  const text = line.trim().replace(NUMBERED, '');
  const colon = text.search(/[:：]/);
  if (colon > 0 && colon <= 20) return step(text.slice(0, colon), text.slice(colon + 1).trim());
  return fromSentence(text);
}

function byNumbers(lines: string[]): ReasoningStep[] {
  const steps: ReasoningStep[] = [];
  let blankBefore = false;
  for (const line of lines) {
    if (!line.trim()) {
      blankBefore = true;
      continue;
    }
    const joins = steps.length > 0 && (/^\s/.test(line) || !blankBefore);
    if (NUMBERED.test(line.trim())) steps.push(numberedStep(line));
    else if (joins) append(steps[steps.length - 1], line.trim());
    else steps.push(fromSentence(line));
    blankBefore = false;
  }
  return steps;
}

function byLines(lines: string[]): ReasoningStep[] {
  const steps: ReasoningStep[] = [];
  let previous = '';
  for (const line of lines) {
    const trimmed = line.trim();
    if (!trimmed) continue;
    const listItem = /^([-*+]|\d+[.、)）])\s+/.test(trimmed);
    const afterColon = /[:：]$/.test(previous.trim()) && !SENTENCE_END.test(trimmed.slice(-1));
    if (steps.length && (listItem || /^\s/.test(line) || afterColon)) append(steps[steps.length - 1], trimmed);
    else steps.push(fromSentence(trimmed));
    previous = line;
  }
  return steps;
}

export function reasoningSteps(text: string): ReasoningStep[] {
  const lines = text.replace(/\r\n/g, '\n').split('\n');
  if (lines.some((line) => HEADING.test(line.trim()) || BOLD_LINE.test(line.trim()))) return byHeadings(lines);
  const content = lines.filter((line) => line.trim());
  if (content.length && LEAD_IN.test(content[0].trim())) {
    const at = lines.indexOf(content[0]);
    lines[at] = lines[at].trim().replace(LEAD_IN, '');
  }
  const first = lines.find((line) => line.trim()) ?? '';
  const numbered = lines.filter((line) => NUMBERED.test(line.trim())).length;
  if (NUMBERED.test(first.trim()) && numbered >= 2) return byNumbers(lines);
  if (/\n\s*\n/.test(text.trim())) return text.trim().split(/\n\s*\n/).map(fromSentence);
  return byLines(lines);
}
