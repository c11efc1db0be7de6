export const THUMBNAIL_SIZE = 640;
export const RENDER_TIMEOUT_MS = 20000;
export const CAPTURE_TIMEOUT_MS = 15000;
export const IMAGE_DECODE_LIMIT_MS = 5000;
export const TIMEOUT_TEXT = 'Preview timed out';

/** The promise, or a rejection with "Preview timed out" after `ms`. */
export function withTimeout<T>(work: Promise<T>, ms: number): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const expiry = new Promise<never>((_resolve, reject) => {
    timer = setTimeout(() => reject(new Error(TIMEOUT_TEXT)), ms);
  });
  return Promise.race([work, expiry]).finally(() => clearTimeout(timer));
}

/** Runs tasks one at a time, in the order they were asked for. */
export function serialQueue() {
  let tail: Promise<unknown> = Promise.resolve();
  return <T>(task: () => Promise<T>): Promise<T> => {
    const run = tail.then(task, task);
    tail = run.catch(() => undefined);
    return run;
  };
}
