import { THUMBNAIL_SIZE } from './limits';

/** The PDF library with its worker set up: one loader for thumbnails and the preview. */
export async function loadPdfjs() {
  const pdfjs = await import('pdfjs-dist');
  // the worker is an emitted file of our own origin: blob and data workers are refused by the page policy
  const { default: workerUrl } = await import('pdfjs-dist/build/pdf.worker.min.mjs?url');
  pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;
  return pdfjs;
}

/** The first page, its longer side 640 pixels; null for a password-protected file. */
export async function pdfThumbnail(bytes: ArrayBuffer): Promise<string | null> {
  const pdfjs = await loadPdfjs();
  // this library generation compiles no script from the document (no eval), so there is no switch to turn off
  const task = pdfjs.getDocument({ data: new Uint8Array(bytes) });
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
