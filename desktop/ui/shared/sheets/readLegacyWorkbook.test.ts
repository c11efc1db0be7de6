import { afterEach, describe, expect, it, vi } from 'vitest';
import { LEGACY_MAX_BYTES, readWorkbook, SheetReadError, type LegacyReadOptions } from './readLegacyWorkbook';
import { PREVIEW_LIMITS } from './model';
import { SHEET_TEXTS } from './texts';

afterEach(() => vi.useRealTimers());

function fakeWorker(answer?: (post: (data: unknown) => void) => void) {
  const worker = {
    onmessage: null as ((event: MessageEvent) => void) | null,
    onerror: null as ((event: ErrorEvent) => void) | null,
    terminate: vi.fn(),
    postMessage: vi.fn(() => answer?.((data) => worker.onmessage?.({ data } as MessageEvent))),
  };
  return worker;
}

function options(worker: ReturnType<typeof fakeWorker>, extra: Partial<LegacyReadOptions> = {}): LegacyReadOptions {
  return { extension: 'xls', selection: 'first', limits: PREVIEW_LIMITS, createWorker: () => worker, ...extra };
}

describe('reading a workbook in its worker', () => {
  it('hands over the sheets and ends the worker', async () => {
    const sheets = [{ name: 's' }];
    const worker = fakeWorker((post) => post({ ok: true, sheets }));
    await expect(readWorkbook(new ArrayBuffer(4), options(worker))).resolves.toBe(sheets);
    expect(worker.terminate).toHaveBeenCalledOnce();
  });

  it('shows the first rows of a long sheet, then resolves with the complete reply', async () => {
    const first = [{ name: 'rows' }];
    const complete = [{ name: 'rows and merges' }];
    const worker = fakeWorker((post) => {
      post({ ok: true, sheets: first, partial: true });
      expect(worker.terminate).not.toHaveBeenCalled();
      post({ ok: true, sheets: complete });
    });
    const onFirstRows = vi.fn();
    await expect(readWorkbook(new ArrayBuffer(4), options(worker, { onFirstRows }))).resolves.toBe(complete);
    expect(onFirstRows).toHaveBeenCalledExactlyOnceWith(first);
    expect(worker.terminate).toHaveBeenCalledOnce();
  });

  it('turns the worker’s failure into a read error', async () => {
    const worker = fakeWorker((post) => post({ ok: false, error: 'Unsupported file' }));
    await expect(readWorkbook(new ArrayBuffer(4), options(worker))).rejects.toThrow(new SheetReadError('Unsupported file'));
    expect(worker.terminate).toHaveBeenCalledOnce();
  });

  it('ends a worker that runs past the time limit', async () => {
    vi.useFakeTimers();
    const worker = fakeWorker();
    const reading = readWorkbook(new ArrayBuffer(4), options(worker, { timeLimitMs: 50 }));
    const outcome = expect(reading).rejects.toThrow(SHEET_TEXTS.timedOut);
    await vi.advanceTimersByTimeAsync(50);
    await outcome;
    expect(worker.terminate).toHaveBeenCalledOnce();
  });

  it('refuses a file over the size limit without starting a worker', async () => {
    const createWorker = vi.fn();
    await expect(
      readWorkbook(new ArrayBuffer(LEGACY_MAX_BYTES + 1), { extension: 'xls', selection: 'first', limits: PREVIEW_LIMITS, createWorker }),
    ).rejects.toThrow(SHEET_TEXTS.tooLarge);
    expect(createWorker).not.toHaveBeenCalled();
  });
});
