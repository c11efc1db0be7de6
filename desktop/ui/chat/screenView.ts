// The screen around the thread (header, materials dock, composer, status bar) reads the same
// engine view as the thread, but redrawing all of it for every streamed delta cost a quarter of
// each frame. It hears a change where only a reply's streamed text grew at most every
// SCREEN_TEXT_MS; every other change reaches it on the next frame, as before. A history arriving
// in an empty list reaches it a frame later than the thread, so the thread's first screen paints
// before the screen's own derivations over the whole history run.
import type { ChatMessage, EngineView } from './engine';
import { browserClock, type FrameClock } from './frameThrottle';

type Subscribe = (onChange: () => void) => () => void;

export const SCREEN_TEXT_MS = 300;

export interface Timers {
  set(callback: () => void, ms: number): number;
  clear(handle: number): void;
}

const browserTimers: Timers = {
  set: (callback, ms) => window.setTimeout(callback, ms),
  clear: (handle) => window.clearTimeout(handle),
};

const STREAMED_FIELDS = new Set<string>(['content', 'reasoning']);

function differsOnlyInStreamedText(a: ChatMessage, b: ChatMessage): boolean {
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const key of keys) {
    if (STREAMED_FIELDS.has(key)) continue;
    if (a[key as keyof ChatMessage] !== b[key as keyof ChatMessage]) return false;
  }
  return true;
}

/** True when `after` differs from `before` only in the streamed text of one message. */
export function onlyStreamedTextChanged(before: EngineView, after: EngineView): boolean {
  if (before === after) return false;
  if (before.isRunning !== after.isRunning || before.historyLoading !== after.historyLoading || before.historyFailed !== after.historyFailed || before.groupApproval !== after.groupApproval) return false;
  if (before.messages.length !== after.messages.length) return false;
  let changed = 0;
  for (let index = 0; index < after.messages.length; index++) {
    const a = before.messages[index]!;
    const b = after.messages[index]!;
    if (a === b) continue;
    if (++changed > 1 || !differsOnlyInStreamedText(a, b)) return false;
  }
  return changed === 1;
}

/** Wraps an engine view subscription for the screen: text growth is heard at most every `textEveryMs`, a list filling an empty one two frames on, anything else on the next frame. */
export function screenSubscription(subscribe: Subscribe, getState: () => EngineView, clock: FrameClock = browserClock, timers: Timers = browserTimers, textEveryMs = SCREEN_TEXT_MS): Subscribe {
  return (onChange) => {
    let heard = getState();
    let frame: number | null = null;
    let timer: number | null = null;
    const stop = () => {
      if (frame !== null) clock.cancel(frame);
      if (timer !== null) timers.clear(timer);
      frame = timer = null;
    };
    const deliver = () => {
      stop();
      heard = getState();
      onChange();
    };
    const onFrame = () => {
      if (heard.messages.length === 0 && getState().messages.length > 0) frame = clock.request(deliver);
      else deliver();
    };
    const unsubscribe = subscribe(() => {
      if (frame !== null) return;
      if (onlyStreamedTextChanged(heard, getState())) timer ??= timers.set(deliver, textEveryMs);
      else frame = clock.request(onFrame);
    });
    return () => {
      stop();
      unsubscribe();
    };
  };
}
