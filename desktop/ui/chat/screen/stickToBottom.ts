// Whether the thread follows new content: it sticks within 80 px of the bottom and lets go only
// when the user scrolled up while the content did not shrink (a shrink moves the position too).
export const STICK_DISTANCE = 80;

export interface ScrollSample {
  scrollTop: number;
  scrollHeight: number;
  clientHeight: number;
}

export interface StickState {
  stuck: boolean;
  lastTop: number;
  lastHeight: number;
}

export const initialStick = (): StickState => ({ stuck: true, lastTop: 0, lastHeight: 0 });

export function onScroll(state: StickState, sample: ScrollSample): StickState {
  const nearBottom = sample.scrollHeight - sample.scrollTop - sample.clientHeight <= STICK_DISTANCE;
  const movedUp = sample.scrollTop < state.lastTop && sample.scrollHeight >= state.lastHeight;
  const stuck = nearBottom || (state.stuck && !movedUp);
  return { stuck, lastTop: sample.scrollTop, lastHeight: sample.scrollHeight };
}
