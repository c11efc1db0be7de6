import { THUMBNAIL_SIZE } from './limits';

/** The PDF library with its worker set up: one loader for thumbnails and the preview. */
export async function loadPdfjs() {
  const pdfjs = await import('pdfjs-dist');
  // the worker is an emitted file of our own origin: blob and data workers are refused by the page policy
  const { default: workerUrl } = await import('pdfjs-dist/build/pdf.worker.min.mjs?url');
  pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;
  return pdfjs;
}

type Pdfjs = Awaited<ReturnType<typeof loadPdfjs>>;
let warm: Promise<{ pdfjs: Pdfjs; worker: InstanceType<Pdfjs['PDFWorker']> }> | null = null;

/**
 * The library with one parsing worker kept for the page's life: starting a worker compiles a large
 * script, so it is done once (and early, when a PDF is about to be shown) rather than per document.
 */
export function warmPdfjs() {
  warm ??= loadPdfjs().then(async (pdfjs) => {
    const worker = new pdfjs.PDFWorker();
    await worker.promise;
    return { pdfjs, worker };
  });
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
