const chains = new Map<string, Promise<unknown>>();

/** Runs `step` after every earlier step on the same key has settled, failed ones included. */
export function withIndexLock<T>(key: string, step: () => Promise<T>): Promise<T> {
  const previous = chains.get(key) ?? Promise.resolve();
  const next = previous.catch(() => {}).then(step);
  chains.set(key, next);
  const forget = () => {
    if (chains.get(key) === next) chains.delete(key);
  };
  next.then(forget, forget);
  return next;
}
