// Text preparation before parsing: the caller's prose transformer, and for streamed text the
// repair of a half-written tail so it does not flash as broken markdown.
import remend from 'remend';
import { classifyLines } from './fences';
import { transformProse, type ProseTransformer } from './prose';

/** A table row still being written would draw as a broken table; leave it out until it is whole. */
export function dropHalfTableRow(text: string): string {
  const lines = classifyLines(text);
  const last = lines.at(-1);
  if (!last || last.inFence || !last.line.trimStart().startsWith('|')) return text;
  return lines
    .slice(0, -1)
    .map((state) => state.line)
    .join('\n');
}

export function repairStreamedText(text: string): string {
  return remend(dropHalfTableRow(text), { linkMode: 'text-only', images: false });
}

export interface PrepareOptions {
  transform?: ProseTransformer;
  streaming?: boolean;
}

export function prepareMarkdown(text: string, options: PrepareOptions = {}): string {
  const transformed = options.transform ? transformProse(text, options.transform) : text;
  return options.streaming ? repairStreamedText(transformed) : transformed;
}
