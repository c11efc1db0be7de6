// Recorded media: only ever through <img>, <audio> and <video>, from the device's file URL or a
// local object URL that is revoked when the item goes away.
import { useEffect, useState, type ReactNode } from 'react';
import { Dialog } from 'radix-ui';
import { Maximize2, X } from 'lucide-react';
import { api, fileRawUrl } from '../../shell/api';
import { sizeText } from './durations';
import { MEDIA_FAILED_TEXT, mediaKind, mediaSource, originText, videoFrames, type MediaRef } from './media';

type Loaded = { kind: 'loading' } | { kind: 'ready'; url: string } | { kind: 'text'; text: string };

function useMediaUrl(traceId: string, ref: MediaRef): Loaded {
  const [loaded, setLoaded] = useState<Loaded>({ kind: 'loading' });
  useEffect(() => {
    const source = mediaSource(ref);
    if (source.kind === 'text') return setLoaded(source);
    if (source.kind === 'failed') return setLoaded({ kind: 'text', text: MEDIA_FAILED_TEXT });
    if (source.kind === 'file') return setLoaded({ kind: 'ready', url: fileRawUrl(source.fileId) });
    let live = true;
    let objectUrl = '';
    setLoaded({ kind: 'loading' });
    api
      .getTraceMedia(traceId, source.sha256)
      .then((blob) => {
        objectUrl = URL.createObjectURL(blob);
        if (live) setLoaded({ kind: 'ready', url: objectUrl });
        else URL.revokeObjectURL(objectUrl);
      })
      .catch(() => {
        if (!live) return;
        setLoaded(source.fallbackFileId ? { kind: 'ready', url: fileRawUrl(source.fallbackFileId) } : { kind: 'text', text: MEDIA_FAILED_TEXT });
      });
    return () => {
      live = false;
      if (objectUrl) URL.revokeObjectURL(objectUrl);
    };
  }, [traceId, ref]);
  return loaded;
}

function ZoomDialog({ mime, size, children, trigger }: { mime: string; size?: number; children: ReactNode; trigger: ReactNode }) {
  return (
    <Dialog.Root>
      <Dialog.Trigger asChild>{trigger}</Dialog.Trigger>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[100] bg-black/60" />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed left-1/2 top-1/2 z-[101] max-h-[90vh] max-w-[90vw] -translate-x-1/2 -translate-y-1/2 overflow-auto rounded-lg bg-popover p-4 text-popover-foreground"
        >
          <Dialog.Title className="mb-2 text-sm font-medium">素材 {mime}</Dialog.Title>
          <Dialog.Close aria-label="关闭" className="absolute right-2 top-2 rounded p-1 hover:bg-accent">
            <X aria-hidden className="h-4 w-4" />
          </Dialog.Close>
          {children}
          <div className="mt-2 text-xs text-muted-foreground">{sizeText(size)}</div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

export function MediaItem({ traceId, media }: { traceId: string; media: MediaRef }) {
  const loaded = useMediaUrl(traceId, media);
  const mime = media.mime ?? '';
  if (loaded.kind === 'loading') return <div className="h-16 w-24 animate-pulse rounded bg-muted text-xs text-muted-foreground">素材加载中</div>;
  if (loaded.kind === 'text') return <div className="text-xs text-muted-foreground" data-media-state="text">{loaded.text}</div>;
  const kind = mediaKind(mime);
  if (kind === 'audio') return <audio controls src={loaded.url} className="h-8 max-w-xs" />;
  if (kind === 'video') {
    return (
      <div className="flex items-start gap-1">
        <video controls src={loaded.url} className="max-h-40 max-w-xs rounded" />
        <ZoomDialog mime={mime} size={media.size} trigger={<button type="button" aria-label={`查看大图 ${mime}`} className="rounded p-1 hover:bg-accent"><Maximize2 aria-hidden className="h-4 w-4" /></button>}>
          <video controls src={loaded.url} className="max-h-[75vh] max-w-[85vw]" />
        </ZoomDialog>
      </div>
    );
  }
  if (kind === 'image') {
    return (
      <ZoomDialog
        mime={mime}
        size={media.size}
        trigger={
          <button type="button" aria-label={`查看大图 ${mime}`} className="rounded border border-border">
            <img src={loaded.url} alt={`素材 ${mime}`} className="max-h-32 max-w-[12rem] object-contain" />
          </button>
        }
      >
        <img src={loaded.url} alt={`素材 ${mime}`} className="max-h-[75vh] max-w-[85vw] object-contain" />
      </ZoomDialog>
    );
  }
  return <span className="text-xs text-muted-foreground">{mime || '—'}</span>;
}

const frameSeconds = (ms: number | undefined) => `${Math.trunc((ms ?? 0) / 100) / 10}s`;

/** "报文素材": every item with its facts; video frames also in a time-ordered strip. */
export function MediaList({ traceId, refs }: { traceId: string; refs: readonly MediaRef[] }) {
  if (!refs.length) return null;
  const frames = videoFrames(refs);
  return (
    <div className="mt-2 flex flex-col gap-2" data-testid="media-list">
      <div className="text-xs font-medium text-muted-foreground">报文素材</div>
      <ul className="flex flex-col gap-2">
        {refs.map((ref, i) => (
          <li key={`${ref.sha256 ?? ref.file_id ?? ''}:${i}`} className="flex items-start gap-3">
            <MediaItem traceId={traceId} media={ref} />
            <div className="text-xs text-muted-foreground">
              {ref.mime || '—'} · {sizeText(ref.size)} · {originText(ref.origin)}
              {ref.origin === 'video_frame' && ` · ${frameSeconds(ref.frame_ts_ms)}`}
            </div>
          </li>
        ))}
      </ul>
      {frames.length > 0 && (
        <div>
          <div className="text-xs font-medium text-muted-foreground">视频抽帧</div>
          <div className="flex gap-2 overflow-x-auto">
            {frames.map((frame, i) => (
              <figure key={`${frame.sha256 ?? ''}:${i}`} className="shrink-0 text-center text-xs">
                <MediaItem traceId={traceId} media={frame} />
                <figcaption>{frameSeconds(frame.frame_ts_ms)}</figcaption>
              </figure>
            ))}
          </div>
        </div>
      )}
    </div>
  );
}
