// A zip written entry by entry into Blob parts. Output is folded into a Blob every few MiB, so a
// large archive rests in the browser's blob storage rather than as arrays in the page.
import { Zip, ZipDeflate, ZipPassThrough, strToU8 } from 'fflate';

const FOLD_BYTES = 8 * 1024 * 1024;

export class ZipWriter {
  private folded: Blob[] = [];
  private pending: Uint8Array[] = [];
  private pendingBytes = 0;
  private failure: Error | null = null;
  private finished: Promise<Blob>;
  private zip: Zip;

  constructor() {
    let resolve: (blob: Blob) => void = () => {};
    this.finished = new Promise((done) => (resolve = done));
    this.zip = new Zip((error, chunk, final) => {
      if (error) this.failure = error;
      else this.keep(chunk);
      if (final) {
        this.fold();
        resolve(new Blob(this.folded, { type: 'application/zip' }));
      }
    });
  }

  private keep(chunk: Uint8Array): void {
    this.pending.push(chunk);
    this.pendingBytes += chunk.length;
    if (this.pendingBytes >= FOLD_BYTES) this.fold();
  }

  private fold(): void {
    if (!this.pending.length) return;
    this.folded.push(new Blob(this.pending as BlobPart[]));
    this.pending = [];
    this.pendingBytes = 0;
  }

  /** A stored (uncompressed) entry, read from the blob chunk by chunk. */
  async addBlob(path: string, blob: Blob): Promise<void> {
    const entry = new ZipPassThrough(path);
    this.zip.add(entry);
    const reader = blob.stream().getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      entry.push(value);
    }
    entry.push(new Uint8Array(0), true);
  }

  /** A deflated text entry. */
  addText(path: string, text: string): void {
    const entry = new ZipDeflate(path, { level: 6 });
    this.zip.add(entry);
    entry.push(strToU8(text), true);
  }

  async end(): Promise<Blob> {
    this.zip.end();
    const blob = await this.finished;
    if (this.failure) throw this.failure;
    return blob;
  }
}
