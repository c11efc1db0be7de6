// The change signal of a module-level store, for `useSyncExternalStore`: a version that grows with
// every change, and the listeners told of it.
export interface ChangeSignal {
  version(): number;
  subscribe(listener: () => void): () => void;
  notify(): void;
}

export function changeSignal(): ChangeSignal {
  let version = 0;
  const listeners = new Set<() => void>();
  return {
    version: () => version,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    notify: () => {
      version += 1;
      listeners.forEach((listener) => listener());
    },
  };
}
