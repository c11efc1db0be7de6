import { subtitleCues, type Cue } from './cues';

/** What the SRT needs of one shot with video, already in play order. */
export interface SubtitledShot {
  subtitle: string;
  durationMs: number;
}

const pad = (n: number, width: number): string => String(n).padStart(width, '0');

/** `HH:MM:SS,mmm`. */
export function srtTime(ms: number): string {
  const whole = Math.max(0, Math.round(ms));
  const h = Math.floor(whole / 3_600_000);
  const m = Math.floor(whole / 60_000) % 60;
  const s = Math.floor(whole / 1000) % 60;
  return `${pad(h, 2)}:${pad(m, 2)}:${pad(s, 2)},${pad(whole % 1000, 3)}`;
}

/** Every shot's cues shifted by the shots before it. */
export function sequenceCues(shots: readonly SubtitledShot[]): Cue[] {
  let offset = 0;
  return shots.flatMap((shot) => {
    const cues = subtitleCues(shot.subtitle, shot.durationMs).map((c) => ({ ...c, startMs: c.startMs + offset, endMs: c.endMs + offset }));
    offset += shot.durationMs;
    return cues;
  });
}

/** The SRT text of a sequence; a blank line separates cues and no cue gives an empty text. */
export function buildSrt(shots: readonly SubtitledShot[]): string {
  return sequenceCues(shots)
    .map((c, i) => `${i + 1}\n${srtTime(c.startMs)} --> ${srtTime(c.endMs)}\n${c.text}\n`)
    .join('\n');
}
