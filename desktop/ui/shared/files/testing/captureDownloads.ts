// Browser downloads caught in tests: object URLs are kept and anchor clicks are recorded, not followed.
import { vi } from 'vitest';

export interface CapturedDownload {
  href: string;
  name: string;
  blob?: Blob;
}

/** Stubs object URLs and anchor clicks; the returned list fills as the code under test downloads. */
export function captureDownloads(): CapturedDownload[] {
  const captured: CapturedDownload[] = [];
  const blobs = new Map<string, Blob>();
  vi.stubGlobal(
    'URL',
    class extends URL {
      static createObjectURL(blob: Blob) {
        const url = `blob:${blobs.size}`;
        blobs.set(url, blob);
        return url;
      }
      static revokeObjectURL() {}
    },
  );
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    const href = this.getAttribute('href')!;
    captured.push({ href, name: this.download, blob: blobs.get(href) });
  });
  return captured;
}
