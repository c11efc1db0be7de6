// Timed subtitle cues of a shot and the SRT text of a film.
// Lengths are counted in UTF-16 code units, the way the strings measure them.

export interface Cue {
  text: string;
  startMs: number;
  endMs: number;
}

const SENTENCE_END = /(?<=[。！？!?…])/;
const BREAK = /[,，、;；:：\s]/;
export const CHUNK_LIMIT = 20;

/** Cuts a piece into chunks of at most 20, right after the last break inside each window. */
function chunks(piece: string): string[] {
  const out: string[] = [];
  let rest = piece;
  while (rest.length > CHUNK_LIMIT) {
    const window = rest.slice(0, CHUNK_LIMIT);
    let cut = CHUNK_LIMIT;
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
  return out.map((chunk) => chunk.trim()).filter(Boolean);
}

export function subtitleChunks(text: string): string[] {
  return text
    .split(/\n+/)
    .map((line) => line.trim())
    .filter(Boolean)
    .flatMap((line) => line.split(SENTENCE_END))
    .flatMap(chunks);
}

/** Each chunk ends in proportion to the characters so far; the last ends exactly at the duration. */
export function subtitleCues(text: string, durationMs: number): Cue[] {
  const parts = subtitleChunks(text);
  const total = parts.reduce((sum, part) => sum + part.length, 0);
  let done = 0;
  let start = 0;
  return parts.map((part, i) => {
    done += part.length;
    const end = i === parts.length - 1 ? durationMs : Math.round((durationMs * done) / total);
    const cue = { text: part, startMs: start, endMs: end };
    start = end;
    return cue;
  });
}

const pad = (value: number, width = 2) => String(value).padStart(width, '0');

/** "HH:MM:SS,mmm". */
export function srtTime(ms: number): string {
  const whole = Math.max(0, Math.round(ms));
  const hours = Math.floor(whole / 3_600_000);
  const minutes = Math.floor((whole % 3_600_000) / 60_000);
  const seconds = Math.floor((whole % 60_000) / 1000);
  return `${pad(hours)}:${pad(minutes)}:${pad(seconds)},${pad(whole % 1000, 3)}`;
}

export interface SubtitledShot {
  subtitle: string;
  durationMs: number;
}

export const DEFAULT_SHOT_MS = 5000;

/** A shot's length: its clip's duration, else its set seconds, else 5 s. */
export function shotLengthMs(durationMs: unknown, shotDuration: unknown): number {
  if (typeof durationMs === 'number' && durationMs > 0) return durationMs;
  const seconds = Number(shotDuration);
  return Number.isFinite(seconds) && seconds > 0 && String(shotDuration).trim() !== '' ? seconds * 1000 : DEFAULT_SHOT_MS;
}

/** Cues of all shots shifted by the earlier shots' lengths, numbered across shots; empty without cues. */
export function srtText(shots: readonly SubtitledShot[]): string {
  const blocks: string[] = [];
  let offset = 0;
  for (const shot of shots) {
    for (const cue of subtitleCues(shot.subtitle, shot.durationMs)) {
      blocks.push(`${blocks.length + 1}\n${srtTime(offset + cue.startMs)} --> ${srtTime(offset + cue.endMs)}\n${cue.text}\n`);
    }
    offset += shot.durationMs;
  }
  return blocks.join('\n');
}

/** The cue showing at a moment of the clip, if any. */
export const cueAt = (cues: readonly Cue[], ms: number): Cue | undefined => cues.find((cue) => ms >= cue.startMs && ms < cue.endMs);
