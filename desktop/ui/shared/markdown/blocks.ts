// Cutting markdown into blocks at blank lines outside code and math, so finished blocks are parsed
// once and only the last one of a stream is repaired and parsed again per frame.
import { classifyLines } from './fences';

const MATH_FENCE = /^\s*\$\$/;

interface Block {
  text: string;
  /** Where the block starts in the text that was cut. */
  start: number;
}

function cutBlocks(text: string): Block[] {
  const blocks: Block[] = [];
  let current: string[] = [];
  let start = 0;
  let at = 0;
  let inMath = false;
  for (const { line, inFence } of classifyLines(text)) {
    const lineStart = at;
    at += line.length + 1;
    if (!inFence && MATH_FENCE.test(line)) {
      const marks = line.match(/\$\$/g)?.length ?? 0;
      if (marks % 2 === 1) inMath = !inMath;
    }
    if (!inFence && !inMath && line.trim() === '') {
      if (current.length) blocks.push({ text: current.join('\n'), start });
      current = [];
      continue;
    }
    if (!current.length) start = lineStart;
    current.push(line);
  }
  if (current.length) blocks.push({ text: current.join('\n'), start });
  return blocks;
}

/** Blocks separated by blank lines outside fenced code and `$$` math blocks. */
export function splitBlocks(text: string): string[] {
  return cutBlocks(text).map((block) => block.text);
}

export interface StreamCut {
  /** Every block but the last; the same array while they stay the same. */
  settled: string[];
  /** The block still being written. */
  tail: string | undefined;
}

/**
 * `splitBlocks` for a text that grows at its end: only what follows the last block's start is cut
 * again (a block starts outside code and math, so the cut from there is the same).
 */
export function createBlockSplitter(): (text: string) => StreamCut {
  let seen = '';
  let settled: string[] = [];
  let settledEnd = 0;
  return (text) => {
    if (text.length < settledEnd || text.slice(0, settledEnd) !== seen.slice(0, settledEnd)) {
      settled = [];
      settledEnd = 0;
    }
    seen = text;
    const rest = cutBlocks(text.slice(settledEnd));
    if (rest.length > 1) {
      settled = settled.concat(rest.slice(0, -1).map((block) => block.text));
      settledEnd += rest[rest.length - 1].start;
    }
    return { settled, tail: rest.at(-1)?.text };
  };
}

// a line that opens a list item, and one that defines a link or footnote target for the whole text
const LIST_ITEM = /^ {0,3}([-*+]|\d{1,9}[.)])\s/;
const DEFINITION = /^ {0,3}\[[^\]]+\]:/m;

/** Whether a block belongs with the one before it: an indented continuation, or the next item of a list. */
function continues(previous: string, block: string): boolean {
  return /^\s/.test(block) || (LIST_ITEM.test(block) && LIST_ITEM.test(previous));
}

/** Whether a text defines link or footnote targets, which reach across blocks. */
export const hasDefinitions = (text: string) => DEFINITION.test(text);

/** Blocks joined where one continues the one before, so each piece parses alone as it would in the whole. */
export function joinContinuations(blocks: string[]): string[] {
  const pieces: string[] = [];
  for (const block of blocks) {
    const previous = pieces.at(-1);
    if (previous !== undefined && continues(previous, block)) pieces[pieces.length - 1] = `${previous}\n\n${block}`;
    else pieces.push(block);
  }
  return pieces;
}

/**
 * A finished text as pieces that parse alone to what the whole would give: lists stay whole, and a
 * text with link or footnote definitions (which reach across blocks) stays one piece.
 */
export function documentBlocks(text: string): string[] {
  if (hasDefinitions(text)) return [text];
  return joinContinuations(splitBlocks(text));
}

/**
 * Neighbouring pieces joined up to about `size` characters (the first group up to `firstSize`), so
 * a long text is a few dozen parts.
 */
export function groupBlocks(pieces: string[], size: number, firstSize = size): string[] {
  return groupPieces(pieces, size, firstSize).map((group) => group.join('\n\n'));
}

/**
 * Neighbouring pieces in groups of up to about `size` characters; a piece's group depends only on
 * the pieces before it, so a growing text keeps its earlier groups.
 */
export function groupPieces<T extends string | { text: string }>(pieces: T[], size: number, firstSize = size): T[][] {
  const groups: T[][] = [];
  let length = 0;
  for (const piece of pieces) {
    const pieceLength = typeof piece === 'string' ? piece.length : piece.text.length;
    const last = groups.at(-1);
    if (last && length + pieceLength < (groups.length === 1 ? firstSize : size)) {
      last.push(piece);
      length += pieceLength + 2;
    } else {
      groups.push([piece]);
      length = pieceLength;
    }
  }
  return groups;
}

export interface KeyedPiece {
  /** Where the piece would start if every gap were one blank line: it stays while text is added after it. */
  key: number;
  text: string;
}

export function keyPieces(pieces: string[]): KeyedPiece[] {
  let at = 0;
  return pieces.map((text) => {
    const key = at;
    at += text.length + 2;
    return { key, text };
  });
}
