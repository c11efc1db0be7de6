// Finding fenced code in markdown text, shared by the prose transformer, the streaming repair and
// the block splitter so they agree on what is code.

export interface Fence {
  char: '`' | '~';
  length: number;
}

const FENCE_LINE = /^ {0,3}(`{3,}|~{3,})/;

/** The fence a line opens, or null. */
export function openingFence(line: string): Fence | null {
  const match = FENCE_LINE.exec(line);
  if (!match) return null;
  const run = match[1];
  const char = run[0] as Fence['char'];
  // A backtick fence's info string may not hold backticks.
  if (char === '`' && line.slice(match[0].length).includes('`')) return null;
  return { char, length: run.length };
}

/** Whether a line closes the given fence: the same character, at least as long, nothing after it. */
export function closesFence(line: string, fence: Fence): boolean {
  const match = FENCE_LINE.exec(line);
  if (!match) return false;
  const run = match[1];
  return run[0] === fence.char && run.length >= fence.length && line.slice(match[0].length).trim() === '';
}

export interface LineState {
  line: string;
  /** Inside a fence, including its opening and closing lines. */
  inFence: boolean;
}

/** Each line with whether it belongs to fenced code; an unclosed fence runs to the end. */
export function classifyLines(text: string): LineState[] {
  const states: LineState[] = [];
  let open: Fence | null = null;
  for (const line of text.split('\n')) {
    if (open) {
      states.push({ line, inFence: true });
      if (closesFence(line, open)) open = null;
      continue;
    }
    open = openingFence(line);
    states.push({ line, inFence: open !== null });
  }
  return states;
}
