// A workbench's list of generation records, kept in step with its store on the device.
import { notices } from '../../shell/state/toasts';
import type { KvStore } from '../storage/kvStore';
import { readAll } from './recordStore';
import { failedText } from './slots';

export const newestFirst = <T extends { createdAt: number }>(records: readonly T[]): T[] => [...records].sort((a, b) => b.createdAt - a.createdAt);

interface ListCell<R> {
  get(): R[];
  set(records: R[]): void;
}

export interface RecordList<R> {
  /** Every readable record of the store, newest first. */
  load(read: (value: unknown) => R | null): Promise<void>;
  /** Stores the record; one that cannot be stored leaves the list unchanged. */
  keep(record: R): Promise<boolean>;
  /** Deletes the records; one the device keeps refusing to delete stays listed. */
  remove(ids: readonly string[]): Promise<void>;
}

export function recordList<R extends { id: string; createdAt: number }>(store: KvStore, stored: (record: R) => R, list: ListCell<R>): RecordList<R> {
  return {
    async load(read) {
      list.set(newestFirst(await readAll(store, read)));
    },
    async keep(record) {
      try {
        await store.set(record.id, stored(record));
      } catch (error) {
        notices.error('保存失败', failedText(error));
        return false;
      }
      list.set(newestFirst([record, ...list.get().filter((r) => r.id !== record.id)]));
      return true;
    },
    async remove(ids) {
      const gone = new Set<string>();
      for (const id of ids) {
        await store.remove(id).then(
          () => gone.add(id),
          () => undefined,
        );
      }
      if (gone.size < ids.length) notices.error('删除失败');
      list.set(list.get().filter((r) => !gone.has(r.id)));
    },
  };
}
