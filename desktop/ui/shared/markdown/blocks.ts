// Splitting streamed text into blocks so finished blocks are parsed once and only the last one
// is repaired and parsed again per frame.
import { classifyLines } from './fences';

const MATH_FENCE = /^\s*\$\$/;

/** Blocks separated by blank lines outside fenced code and `$$` math blocks. */
export function splitBlocks(text: string): string[] {
  const blocks: string[] = [];
  let current: string[] = [];
  let inMath = false;
  for (const { line, inFence } of classifyLines(text)) {
    if (!inFence && MATH_FENCE.test(line)) {
      const marks = line.match(/\$\$/g)?.length ?? 0;
      if (marks % 2 === 1) inMath = !inMath;
    }
    if (!inFence && !inMath && line.trim() === '') {
      if (current.length) blocks.push(current.join('\n'));
      current = [];
      continue;
    }
    current.push(line);
  }
  if (current.length) blocks.push(current.join('\n'));
  return blocks;
}

// a line that opens a list item, and one that defines a link or footnote target for the whole text
const LIST_ITEM = /^ {0,3}([-*+]|\d{1,9}[.)])\s/;
const DEFINITION = /^ {0,3}\[[^\]]+\]:/m;

/** Whether a block belongs with the one before it: an indented continuation, or the next item of a list. */
function continues(previous: string, block: string): boolean {
  return /^\s/.test(block) || (LIST_ITEM.test(block) && LIST_ITEM.test(previous));
}

/**
 * A finished text as pieces that parse alone to what the whole would give: lists stay whole, and a
 * text with link or footnote definitions (which reach across blocks) stays one piece.
 */
export function documentBlocks(text: string): string[] {
  if (DEFINITION.test(text)) return [text];
  const pieces: string[] = [];
  for (const block of splitBlocks(text)) {
    const previous = pieces.at(-1);
    if (previous !== undefined && continues(previous, block)) pieces[pieces.length - 1] = `${previous}\n\n${block}`;
    else pieces.push(block);
  }
  return pieces;
}

/** Neighbouring pieces joined up to about `size` characters, so a long text is a few dozen parts. */
export function groupBlocks(pieces: string[], size: number): string[] {
  const groups: string[] = [];
  for (const piece of pieces) {
    const last = groups.at(-1);
    if (last !== undefined && last.length + piece.length < size) groups[groups.length - 1] = `${last}\n\n${piece}`;
    else groups.push(piece);
  }
  return groups;
}
