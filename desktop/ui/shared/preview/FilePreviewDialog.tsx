// The shared file preview dialog: text, image, PDF, sheet, Word, slide texts, audio and video.
import { Dialog } from 'radix-ui';
import { FileAudio, FileImage, FileSpreadsheet, FileText, FileVideo, File as FileIcon, Presentation, X } from 'lucide-react';
import { useEffect, useState, type ComponentType } from 'react';
import { warmPdfjs, warmPdfWorkerWhenIdle } from '../../shell/questions/thumbnails/pdf';
import type { PreviewFile } from './address';
import { extensionOf, mimeOfName, previewKind, sizeText, type PreviewKind } from './kinds';
import { loadPreviewBytes, PreviewError, type PreviewBytes } from './loadBytes';
import { PREVIEW_TEXTS } from './texts';
import { ImageView, MediaView, TextView } from './views/PlainViews';

warmPdfWorkerWhenIdle();

type ViewProps = { blob: Blob; name: string };

/**
 * The heavier views' code, fetched beside the bytes and drawn without a suspense boundary: React
 * holds a revealed boundary back until 300 ms after its fallback showed, longer than the load itself.
 */
const VIEW_LOADERS: Partial<Record<PreviewKind, (name: string) => Promise<ComponentType<ViewProps>>>> = {
  pdf: () => {
    // the library and its worker start now, while the bytes and the view's code arrive
    void warmPdfjs().catch(() => undefined);
    return import('./views/PdfView').then((module) => module.PdfView);
  },
  spreadsheet: (name) =>
    import('./views/SheetView').then((module) => {
      module.prepareSheet(name);
      return module.SheetView;
    }),
  word: () => import('./views/WordView').then((module) => module.WordView),
  presentation: () => import('./views/SlidesView').then((module) => module.SlidesView),
};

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

type Loaded = { state: 'loading' } | { state: 'failed'; text: string } | { state: 'ready'; bytes: PreviewBytes; View: ComponentType<ViewProps> | null };

function useContent(file: PreviewFile | null, kind: PreviewKind, skip: boolean): Loaded {
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  useEffect(() => {
    if (!file || skip) return;
    const abort = new AbortController();
    setLoaded({ state: 'loading' });
    Promise.all([loadPreviewBytes(file, abort.signal), VIEW_LOADERS[kind]?.(file.name) ?? null]).then(
      ([bytes, View]) => setLoaded({ state: 'ready', bytes, View }),
      (error) => {
        if (abort.signal.aborted) return;
        setLoaded({ state: 'failed', text: error instanceof PreviewError && error.message ? error.message : PREVIEW_TEXTS.failed });
      },
    );
    return () => abort.abort();
  }, [file, kind, skip]);
  return loaded;
}

function Body({ file, kind, bytes, View, compact }: { file: PreviewFile; kind: PreviewKind; bytes: PreviewBytes; View: ComponentType<ViewProps> | null; compact: boolean }) {
  const { blob } = bytes;
  if (View) return <View blob={blob} name={file.name} />;
  switch (kind) {
    case 'image':
      return <ImageView blob={blob} name={file.name} compact={compact} mime={[file.mime, bytes.type, mimeOfName(file.name)].find((type) => type?.startsWith('image/')) ?? ''} />;
    case 'audio':
    case 'video':
      return <MediaView blob={blob} kind={kind} mime={bytes.type || file.mime || mimeOfName(file.name)} />;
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
  const loaded = useContent(open ? file : null, kind, hint !== null);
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
              <Body file={file} kind={kind} bytes={loaded.bytes} View={loaded.View} compact={compact} />
            )}
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
