// The shared file preview dialog: text, image, PDF, sheet, Word, slide texts, audio and video.
import { Dialog } from 'radix-ui';
import { FileAudio, FileImage, FileSpreadsheet, FileText, FileVideo, File as FileIcon, Presentation, X } from 'lucide-react';
import { lazy, Suspense, useEffect, useState } from 'react';
import type { PreviewFile } from './address';
import { extensionOf, mimeOfName, previewKind, sizeText, type PreviewKind } from './kinds';
import { loadPreviewBytes, PreviewError, type PreviewBytes } from './loadBytes';
import { PREVIEW_TEXTS } from './texts';
import { ImageView, MediaView, TextView } from './views/PlainViews';

const loadPdfView = () => import('./views/PdfView');
const PdfView = lazy(() => loadPdfView().then((module) => ({ default: module.PdfView })));
const loadSheetView = () => import('./views/SheetView');
const SheetView = lazy(() => loadSheetView().then((module) => ({ default: module.SheetView })));
const WordView = lazy(() => import('./views/WordView').then((module) => ({ default: module.WordView })));
const SlidesView = lazy(() => import('./views/SlidesView').then((module) => ({ default: module.SlidesView })));

const KIND_ICONS: Record<PreviewKind, [typeof FileIcon, string]> = {
  image: [FileImage, 'text-violet-500'],
  audio: [FileAudio, 'text-amber-500'],
  video: [FileVideo, 'text-rose-500'],
  spreadsheet: [FileSpreadsheet, 'text-emerald-600'],
  word: [FileText, 'text-sky-600'],
  presentation: [Presentation, 'text-orange-500'],
  pdf: [FileText, 'text-red-600'],
  text: [FileText, 'text-zinc-500'],
  other: [FileIcon, 'text-zinc-400'],
};

/** A hint instead of a preview for the old binary office formats; null when the file can be fetched. */
export function previewHint(file: PreviewFile, kind: PreviewKind): string | null {
  const extension = extensionOf(file.name);
  if (kind === 'other') return PREVIEW_TEXTS.unsupported((extension || '文件').toUpperCase());
  if (kind === 'word' && extension === 'doc') return PREVIEW_TEXTS.docHint;
  if (kind === 'presentation' && extension === 'ppt') return PREVIEW_TEXTS.pptHint;
  return null;
}

type Loaded = { state: 'loading' } | { state: 'failed'; text: string } | { state: 'ready'; bytes: PreviewBytes };

function useBytes(file: PreviewFile | null, skip: boolean): Loaded {
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  useEffect(() => {
    if (!file || skip) return;
    const abort = new AbortController();
    setLoaded({ state: 'loading' });
    loadPreviewBytes(file, abort.signal).then(
      (bytes) => setLoaded({ state: 'ready', bytes }),
      (error) => {
        if (abort.signal.aborted) return;
        setLoaded({ state: 'failed', text: error instanceof PreviewError && error.message ? error.message : PREVIEW_TEXTS.failed });
      },
    );
    return () => abort.abort();
  }, [file, skip]);
  return loaded;
}

function Body({ file, kind, bytes, compact }: { file: PreviewFile; kind: PreviewKind; bytes: PreviewBytes; compact: boolean }) {
  const { blob } = bytes;
  switch (kind) {
    case 'image':
      return <ImageView blob={blob} name={file.name} compact={compact} mime={[file.mime, bytes.type, mimeOfName(file.name)].find((type) => type?.startsWith('image/')) ?? ''} />;
    case 'audio':
    case 'video':
      return <MediaView blob={blob} kind={kind} mime={bytes.type || file.mime || mimeOfName(file.name)} />;
    case 'pdf':
      return <PdfView blob={blob} name={file.name} />;
    case 'spreadsheet':
      return <SheetView blob={blob} name={file.name} />;
    case 'word':
      return <WordView blob={blob} />;
    case 'presentation':
      return <SlidesView blob={blob} />;
    default:
      return <TextView blob={blob} />;
  }
}

export interface FilePreviewDialogProps {
  file: PreviewFile | null;
  open: boolean;
  onClose: () => void;
  /** the studio layout: images in a 400 px square */
  compact?: boolean;
}

export function FilePreviewDialog({ file, open, onClose, compact = false }: FilePreviewDialogProps) {
  const kind = file ? previewKind(file.name, file.mime) : 'other';
  const hint = file ? previewHint(file, kind) : null;
  const loaded = useBytes(open ? file : null, hint !== null);
  useEffect(() => {
    // the view's code and the PDF library with its worker load side by side while the bytes arrive
    if (open && kind === 'pdf') void Promise.all([loadPdfView(), import('../../shell/questions/thumbnails/pdf').then((module) => module.warmPdfjs())]).catch(() => undefined);
    if (open && kind === 'spreadsheet' && file) void loadSheetView().then((module) => module.prepareSheet(file.name));
  }, [open, kind, file]);
  const [Icon, tone] = KIND_ICONS[kind];
  return (
    <Dialog.Root open={open && file !== null} onOpenChange={(next) => !next && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[100] bg-black/50" />
        <Dialog.Content
          aria-describedby={undefined}
          data-testid="file-preview"
          className={`fixed left-1/2 top-1/2 z-[101] flex -translate-x-1/2 -translate-y-1/2 flex-col gap-3 rounded-[var(--radius)] border border-border bg-popover p-4 text-popover-foreground shadow-xl ${compact ? 'w-auto' : 'h-[85vh] w-[min(92vw,1100px)]'}`}
        >
          <div className="flex items-center gap-2">
            <Icon size={20} className={`shrink-0 ${tone}`} aria-hidden />
            <Dialog.Title className="min-w-0 flex-1 truncate text-sm font-medium">{file?.name}</Dialog.Title>
            <span className="text-xs text-muted-foreground">{sizeText(file?.size)}</span>
            <Dialog.Close aria-label={PREVIEW_TEXTS.close} title={PREVIEW_TEXTS.close} className="rounded p-1 hover:bg-muted">
              <X size={16} />
            </Dialog.Close>
          </div>
          <div className="min-h-0 flex-1">
            {file && hint !== null && <p className="text-sm">{hint}</p>}
            {file && hint === null && loaded.state === 'loading' && <p className="text-sm text-muted-foreground">{PREVIEW_TEXTS.loading}</p>}
            {file && hint === null && loaded.state === 'failed' && <p className="text-sm">{loaded.text}</p>}
            {file && hint === null && loaded.state === 'ready' && (
              <Suspense fallback={<p className="text-sm text-muted-foreground">{PREVIEW_TEXTS.loading}</p>}>
                <Body file={file} kind={kind} bytes={loaded.bytes} compact={compact} />
              </Suspense>
            )}
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
