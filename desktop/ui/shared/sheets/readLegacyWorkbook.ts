// Reads a workbook in a worker of its own (our package reader for xlsx and xlsm, the legacy reader for xls,
// xlsb and ods), ended when it answers, fails or runs past the time limit.
import type { LegacyExtension, SheetSelection } from './legacyWorkbook';
import type { SheetLimits, SheetModel } from './model';
import { SHEET_TEXTS } from './texts';

export type { LegacyExtension, SheetSelection };

export type WorkbookExtension = LegacyExtension | 'xlsx' | 'xlsm';

export interface LegacyRequest {
  bytes: ArrayBuffer;
  extension: WorkbookExtension;
  selection: SheetSelection;
  limits: SheetLimits;
}

/** `partial`: a first look at the sheets, the complete reply follows. */
export type LegacyReply = { ok: true; sheets: SheetModel[]; partial?: boolean } | { ok: false; error: string };

export const LEGACY_TIME_LIMIT_MS = 20_000;
export const LEGACY_MAX_BYTES = 50 * 1024 * 1024;

export const LEGACY_EXTENSIONS: readonly LegacyExtension[] = ['xls', 'xlsb', 'ods'];

export function isLegacyExtension(extension: string): extension is LegacyExtension {
  return (LEGACY_EXTENSIONS as readonly string[]).includes(extension.toLowerCase());
}

export const isWorkbookExtension = (extension: string): extension is WorkbookExtension =>
  isLegacyExtension(extension) || ['xlsx', 'xlsm'].includes(extension.toLowerCase());

export class SheetReadError extends Error {}

type WorkerLike = Pick<Worker, 'postMessage' | 'terminate'> & {
  onmessage: ((event: MessageEvent<LegacyReply>) => void) | null;
  onerror: ((event: ErrorEvent) => void) | null;
};

export interface LegacyReadOptions {
  extension: WorkbookExtension;
  selection: SheetSelection;
  limits: SheetLimits;
  timeLimitMs?: number;
  createWorker?: () => WorkerLike;
  /** the sheets as far as read, when the reader hands them out before it is done */
  onFirstRows?: (sheets: SheetModel[]) => void;
}

function newWorker(extension: WorkbookExtension): WorkerLike {
  if (isLegacyExtension(extension)) return new Worker(new URL('./legacyWorkbook.worker.ts', import.meta.url), { type: 'module' });
  return new Worker(new URL('./workbook.worker.ts', import.meta.url), { type: 'module' });
}

const spares = new Map<boolean, WorkerLike>();

/** Starts a reader's worker ahead of the bytes, so its script loads meanwhile; the next read of that kind takes it. */
export function warmWorkbookReader(extension: WorkbookExtension): void {
  const legacy = isLegacyExtension(extension);
  if (!spares.has(legacy)) spares.set(legacy, newWorker(extension));
}

function startWorker(extension: WorkbookExtension): WorkerLike {
  const legacy = isLegacyExtension(extension);
  const spare = spares.get(legacy);
  spares.delete(legacy);
  return spare ?? newWorker(extension);
}

/**
 * Sheet models of the workbook; rejects with a `SheetReadError` carrying a text for the user.
 * The bytes are transferred to the worker: the caller's buffer is empty afterwards.
 */
export function readWorkbook(bytes: ArrayBuffer, options: LegacyReadOptions): Promise<SheetModel[]> {
  if (bytes.byteLength > LEGACY_MAX_BYTES) return Promise.reject(new SheetReadError(SHEET_TEXTS.tooLarge));
  const extension = options.extension.toLowerCase() as WorkbookExtension;
  const worker = options.createWorker ? options.createWorker() : startWorker(extension);
  return new Promise<SheetModel[]>((resolve, reject) => {
    const finish = (settle: () => void) => {
      clearTimeout(timer);
      worker.onmessage = null;
      worker.onerror = null;
      worker.terminate();
      settle();
    };
    const timer = setTimeout(
      () => finish(() => reject(new SheetReadError(SHEET_TEXTS.timedOut))),
      options.timeLimitMs ?? LEGACY_TIME_LIMIT_MS,
    );
    worker.onmessage = (event) => {
      const reply = event.data;
      if (reply.ok && reply.partial) {
        options.onFirstRows?.(reply.sheets);
        return;
      }
      finish(() => (reply.ok ? resolve(reply.sheets) : reject(new SheetReadError(reply.error || SHEET_TEXTS.unreadable))));
    };
    worker.onerror = () => finish(() => reject(new SheetReadError(SHEET_TEXTS.unreadable)));
    const request: LegacyRequest = { bytes, extension, selection: options.selection, limits: options.limits };
    worker.postMessage(request, [bytes]);
  });
}

/** xls, xlsb and ods (the name the text extraction uses). */
export const readLegacyWorkbook = (bytes: ArrayBuffer, options: LegacyReadOptions & { extension: LegacyExtension }) => readWorkbook(bytes, options);
