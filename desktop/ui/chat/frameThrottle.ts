// A stream publishes a new engine view per event, up to a thousand a second; the screen needs at
// most one per animation frame. Wraps a store subscription so listeners hear once per frame.
type Subscribe = (onChange: () => void) => () => void;

export interface FrameClock {
  request(callback: () => void): number;
  cancel(handle: number): void;
}

export const browserClock: FrameClock = {
  request: (callback) => requestAnimationFrame(callback),
  cancel: (handle) => cancelAnimationFrame(handle),
};

export function oncePerFrame(subscribe: Subscribe, clock: FrameClock = browserClock): Subscribe {
  return (onChange) => {
    let pending: number | null = null;
    const unsubscribe = subscribe(() => {
      if (pending !== null) return;
      pending = clock.request(() => {
        pending = null;
        onChange();
      });
    });
    return () => {
      if (pending !== null) clock.cancel(pending);
      unsubscribe();
    };
  };
}
