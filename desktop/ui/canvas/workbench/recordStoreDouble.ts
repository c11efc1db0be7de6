// An in-memory stand-in for the device record store, for the workbench store tests.

export function recordStoreDouble(kv: Map<string, unknown>) {
  return {
    recordStore: () => ({
      set: async (key: string, value: unknown) => (kv.set(key, structuredClone(value)), value),
      remove: async (key: string) => void kv.delete(key),
      iterate: async (each: (value: unknown, key: string, i: number) => unknown) => void [...kv.entries()].forEach(([key, value], i) => each(value, key, i)),
    }),
    readAll: async (store: { iterate(each: (value: unknown) => unknown): Promise<void> }, read: (value: unknown) => unknown) => {
      const found: unknown[] = [];
      await store.iterate((value) => void (read(value) && found.push(read(value))));
      return found;
    },
  };
}
