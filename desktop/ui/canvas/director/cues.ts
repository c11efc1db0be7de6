/** One timed subtitle line of a shot, in milliseconds from the shot's start. */
export interface Cue {
  startMs: number;
  endMs: number;
  text: string;
}

const MAX_CHUNK = 20;
const SENTENCE_END = /(?<=[。！？!?…])/u;
const BREAK = /[,，、;；:：\s]/u;

/**
 * Cuts a piece into chunks of at most 20 characters, right after the last break character of each window.
 * "Characters" are UTF-16 code units here, as string length counts them.
 */
function chunk(piece: string): string[] {
  const out: string[] = [];
  let rest = piece;
  while (rest.length > MAX_CHUNK) {
    const window = rest.slice(0, MAX_CHUNK);
    let cut = MAX_CHUNK;
    for (let i = window.length - 1; i >= 0; i -= 1) {
      if (BREAK.test(window[i])) {
        cut = i + 1;
        break;
      }
    }
    out.push(rest.slice(0, cut));
    rest = rest.slice(cut);
  }
  out.push(rest);
  return out.map((c) => c.trim()).filter((c) => c !== '');
}

/** The subtitle chunks of a text: by line, by sentence end, then by length. */
export function subtitleChunks(text: string): string[] {
  return text
    .split(/\n+/)
    .map((line) => line.trim())
    .filter((line) => line !== '')
    .flatMap((line) => line.split(SENTENCE_END))
    .flatMap(chunk);
}

/** Times the chunks in proportion to their length; the last ends exactly at the duration. */
export function subtitleCues(text: string, durationMs: number): Cue[] {
  const chunks = subtitleChunks(text);
  const total = chunks.reduce((sum, c) => sum + c.length, 0);
  let done = 0;
  let start = 0;
  return chunks.map((c, i) => {
    done += c.length;
    const end = i === chunks.length - 1 ? durationMs : Math.round((durationMs * done) / total);
    const cue = { startMs: start, endMs: end, text: c };
    start = end;
    return cue;
  });
}

/** The cue showing at a moment of the shot, if any. */
export const cueAt = (cues: readonly Cue[], ms: number): Cue | undefined => cues.find((c) => ms >= c.startMs && ms < c.endMs);
