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
