// PDF pages one at a time: the page drawn at 1400 px on its longer side, shown as an image.
import { useEffect, useState } from 'react';
import type { PDFDocumentProxy, RenderTask } from 'pdfjs-dist';
import { warmPdfjs } from '../../../shell/questions/thumbnails/pdf';
import { PREVIEW_TEXTS } from '../texts';
import { DownloadOriginal } from './DownloadOriginal';

const LONG_SIDE = 1400;
export const ZOOM_STEPS = [50, 75, 100, 125, 150, 175, 200];

type Loaded = { state: 'loading' } | { state: 'failed'; text: string } | { state: 'ready'; pdf: PDFDocumentProxy };

function usePdf(blob: Blob): Loaded {
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  useEffect(() => {
    let live = true;
    let destroy: (() => void) | undefined;
    void (async () => {
      try {
        const [{ pdfjs, worker }, data] = await Promise.all([warmPdfjs(), blob.arrayBuffer()]);
        const task = pdfjs.getDocument({ data: new Uint8Array(data), worker, isEvalSupported: false } as Parameters<typeof pdfjs.getDocument>[0]);
        destroy = () => void task.destroy();
        const pdf = await task.promise;
        if (live) setLoaded({ state: 'ready', pdf });
      } catch (error) {
        if (live) setLoaded({ state: 'failed', text: (error as { name?: string })?.name === 'PasswordException' ? PREVIEW_TEXTS.pdfPassword : PREVIEW_TEXTS.pdfFailed });
      }
    })();
    return () => {
      live = false;
      destroy?.();
    };
  }, [blob]);
  return loaded;
}

type PageImage = { state: 'rendering' } | { state: 'failed' } | { state: 'ready'; url: string };

function usePageImage(pdf: PDFDocumentProxy, page: number): PageImage {
  const [image, setImage] = useState<PageImage>({ state: 'rendering' });
  useEffect(() => {
    let live = true;
    let task: RenderTask | undefined;
    let url = '';
    setImage({ state: 'rendering' });
    void (async () => {
      try {
        const proxy = await pdf.getPage(page);
        const unscaled = proxy.getViewport({ scale: 1 });
        const viewport = proxy.getViewport({ scale: LONG_SIDE / Math.max(unscaled.width, unscaled.height) });
        const canvas = document.createElement('canvas');
        canvas.width = Math.round(viewport.width);
        canvas.height = Math.round(viewport.height);
        task = proxy.render({ canvas, viewport });
        await task.promise;
        // toBlob encodes off the main thread; toDataURL would block for tens of milliseconds
        const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
        if (!blob) throw new Error('no image');
        url = URL.createObjectURL(blob);
        if (live) setImage({ state: 'ready', url });
        else URL.revokeObjectURL(url);
      } catch {
        if (live) setImage({ state: 'failed' });
      }
    })();
    return () => {
      live = false;
      task?.cancel();
      if (url) URL.revokeObjectURL(url);
    };
  }, [pdf, page]);
  return image;
}

const control = 'rounded border border-border px-2 py-0.5 text-xs disabled:opacity-40';

function Pages({ pdf, name, blob }: { pdf: PDFDocumentProxy; name: string; blob: Blob }) {
  const [page, setPage] = useState(1);
  const [zoom, setZoom] = useState(100);
  const image = usePageImage(pdf, page);
  const zoomAt = ZOOM_STEPS.indexOf(zoom);
  return (
    <div className="flex h-full min-h-0 flex-col gap-2">
      <div className="flex flex-wrap items-center gap-2">
        <button type="button" className={control} disabled={page <= 1} onClick={() => setPage(page - 1)}>上一页</button>
        <span className="text-xs" data-testid="pdf-page">{`${page} / ${pdf.numPages}`}</span>
        <button type="button" className={control} disabled={page >= pdf.numPages} onClick={() => setPage(page + 1)}>下一页</button>
        <button type="button" className={control} disabled={zoomAt <= 0} onClick={() => setZoom(ZOOM_STEPS[zoomAt - 1]!)}>缩小</button>
        <span className="text-xs">{`${zoom}%`}</span>
        <button type="button" className={control} disabled={zoomAt >= ZOOM_STEPS.length - 1} onClick={() => setZoom(ZOOM_STEPS[zoomAt + 1]!)}>放大</button>
        <DownloadOriginal name={name} blob={blob} className={control} />
      </div>
      <div className="min-h-0 flex-1 overflow-auto bg-zinc-100 p-2 dark:bg-zinc-800">
        {image.state === 'rendering' && <p className="text-sm text-muted-foreground">{PREVIEW_TEXTS.pdfRendering}</p>}
        {image.state === 'failed' && <p className="text-sm text-red-600 dark:text-red-400">{PREVIEW_TEXTS.pdfPageFailed}</p>}
        {image.state === 'ready' && <img src={image.url} alt={`${name}，第 ${page} 页`} className="mx-auto block max-w-none bg-white shadow" style={{ width: `${zoom}%` }} data-testid="pdf-page-image" />}
      </div>
    </div>
  );
}

export function PdfView({ blob, name }: { blob: Blob; name: string }) {
  const loaded = usePdf(blob);
  if (loaded.state === 'loading') return <p className="text-sm text-muted-foreground">{PREVIEW_TEXTS.pdfRendering}</p>;
  if (loaded.state === 'failed') return <p className="text-sm">{loaded.text}</p>;
  return <Pages pdf={loaded.pdf} name={name} blob={blob} />;
}
