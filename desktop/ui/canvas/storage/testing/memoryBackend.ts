import { ApiError } from '../../../shell/api/ApiError';
import type { KvEntry, StorageBackend } from '../backend';

/** An in-memory device for storage tests, with call counts and switchable failures. */
export class MemoryBackend implements StorageBackend {
  readonly kv = new Map<string, { value: string; version: number }>();
  readonly files = new Map<string, { blob: Blob; name: string }>();
  readonly deleted: string[] = [];
  uploads = 0;
  versioned = true;
  failingReads = new Set<string>();
  /** Runs before each compare-and-set: lets a test slip in another page's write. */
  beforeCas: ((key: string) => void) | null = null;
  private nextId = 1;

  async kvList() {
    return new Map([...this.kv].map(([key, entry]) => [key, entry.value as unknown]));
  }
  async kvGet(key: string): Promise<KvEntry> {
    await Promise.resolve();
    if (this.failingReads.has(key)) throw new ApiError(500, 'read failed');
    const entry = this.kv.get(key);
    if (!entry) return { found: false };
    return { found: true, value: entry.value, version: this.versioned ? entry.version : undefined };
  }
  async kvSet(key: string, value: string) {
    await Promise.resolve();
    this.kv.set(key, { value, version: (this.kv.get(key)?.version ?? 0) + 1 });
  }
  async kvSetCas(key: string, value: string, baseVersion: number) {
    this.beforeCas?.(key);
    await Promise.resolve();
    if ((this.kv.get(key)?.version ?? 0) !== baseVersion) throw new ApiError(409, 'version conflict');
    await this.kvSet(key, value);
  }
  async kvDelete(key: string) {
    this.kv.delete(key);
  }
  async upload(blob: Blob, name: string) {
    this.uploads += 1;
    const id = `f${this.nextId++}`;
    this.files.set(id, { blob, name });
    return id;
  }
  async deleteFile(id: string) {
    this.deleted.push(id);
    this.files.delete(id);
  }
  async probeFile(id: string) {
    return this.files.has(id) ? 206 : 404;
  }
  async readFile(id: string) {
    const file = this.files.get(id);
    if (!file) throw new ApiError(404, 'HTTP 404');
    return file.blob;
  }
  setRecord(key: string, value: unknown) {
    this.kv.set(key, { value: JSON.stringify(value), version: 1 });
  }
}
