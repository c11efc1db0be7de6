// the worker is an emitted file of our own origin: blob and data workers are refused by the page policy
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';
import { THUMBNAIL_SIZE } from './limits';

/** The PDF library with its worker set up: one loader for thumbnails and the preview. */
export async function loadPdfjs() {
  const pdfjs = await import('pdfjs-dist');
  pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;
  return pdfjs;
}

type Pdfjs = Awaited<ReturnType<typeof loadPdfjs>>;
let warm: Promise<{ pdfjs: Pdfjs; worker: InstanceType<Pdfjs['PDFWorker']> }> | null = null;
let parser: Promise<Worker> | null = null;

/** Settles on the worker's first message (its ready signal), or fails when its script does not load. */
function started(worker: Worker): Promise<void> {
  return new Promise((resolve, reject) => {
    worker.addEventListener('message', () => resolve(), { once: true });
    worker.addEventListener('error', () => reject(new Error('PDF worker failed to start')), { once: true });
  });
}

/** The one parsing worker, kept for the page's life (started again only after a failed start). */
function startPdfWorker(): Promise<Worker> {
  parser ??= (async () => {
    const worker = new Worker(workerUrl, { type: 'module' });
    try {
      await started(worker);
      return worker;
    } catch (error) {
      worker.terminate();
      throw error;
    }
  })();
  parser.catch(() => (parser = null));
  return parser;
}

/**
 * Starts the parsing worker once the page is idle. Its large script compiles in the worker's own
 * thread, and that start-up is most of the wait for a PDF's first page, so it is paid before one is
 * asked for.
 */
export function warmPdfWorkerWhenIdle(): void {
  const start = () => void startPdfWorker().catch(() => undefined);
  if (typeof requestIdleCallback === 'function') requestIdleCallback(start, { timeout: 1000 });
  else setTimeout(start, 1000);
}

/** The library with the parsing worker; the worker's script compiles while the library is imported. */
export function warmPdfjs() {
  warm ??= Promise.all([loadPdfjs(), startPdfWorker()]).then(([pdfjs, port]) => ({ pdfjs, worker: pdfjs.PDFWorker.create({ port }) }));
  warm.catch(() => (warm = null));
  return warm;
}

/** The first page, its longer side 640 pixels; null for a password-protected file. */
export async function pdfThumbnail(bytes: ArrayBuffer): Promise<string | null> {
  const { pdfjs, worker } = await warmPdfjs();
  // this library generation compiles no script from the document (no eval), so there is no switch to turn off
  const task = pdfjs.getDocument({ data: new Uint8Array(bytes), worker });
  try {
    const document_ = await task.promise;
    const page = await document_.getPage(1);
    const unscaled = page.getViewport({ scale: 1 });
    const viewport = page.getViewport({ scale: THUMBNAIL_SIZE / Math.max(unscaled.width, unscaled.height) });
    const canvas = document.createElement('canvas');
    canvas.width = Math.round(viewport.width);
    canvas.height = Math.round(viewport.height);
    await page.render({ canvas, viewport }).promise;
    return canvas.toDataURL('image/png');
  } catch (error) {
    if ((error as { name?: string })?.name === 'PasswordException') return null;
    throw error;
  } finally {
    void task.destroy();
  }
}
