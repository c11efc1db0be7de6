// Applies a text transformer to prose only: fenced code and inline code spans pass through unchanged.
import { classifyLines } from './fences';

export type ProseTransformer = (prose: string) => string;

/** Splits one stretch of non-fenced text into prose and inline code spans (matching backtick runs). */
function transformInline(text: string, transform: ProseTransformer): string {
  let out = '';
  let prose = '';
  let at = 0;
  while (at < text.length) {
    if (text[at] !== '`') {
      prose += text[at];
      at += 1;
      continue;
    }
    let run = 1;
    while (text[at + run] === '`') run += 1;
    const close = findClosingRun(text, at + run, run);
    if (close < 0) {
      prose += text.slice(at, at + run);
      at += run;
      continue;
    }
    out += transform(prose) + text.slice(at, close + run);
    prose = '';
    at = close + run;
  }
  return out + (prose ? transform(prose) : '');
}

function findClosingRun(text: string, from: number, length: number): number {
  let at = text.indexOf('`', from);
  while (at >= 0) {
    let run = 1;
    while (text[at + run] === '`') run += 1;
    if (run === length) return at;
    at = text.indexOf('`', at + run);
  }
  return -1;
}

export function transformProse(text: string, transform: ProseTransformer): string {
  const pieces: string[] = [];
  let prose: string[] = [];
  const flushProse = () => {
    if (prose.length) pieces.push(transformInline(prose.join('\n'), transform));
    prose = [];
  };
  for (const { line, inFence } of classifyLines(text)) {
    if (inFence) {
      flushProse();
      pieces.push(line);
    } else prose.push(line);
  }
  flushProse();
  return pieces.join('\n');
}
