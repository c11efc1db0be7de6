// Text, image, audio and video previews.
import { useEffect, useMemo, useState } from 'react';
import { PREVIEW_TEXTS } from '../texts';
import { useObjectUrl } from '../useObjectUrl';

export function TextView({ blob }: { blob: Blob }) {
  const [text, setText] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    blob.text().then((read) => live && setText(read), () => live && setText(''));
    return () => {
      live = false;
    };
  }, [blob]);
  if (text === null) return <p className="text-sm text-muted-foreground">{PREVIEW_TEXTS.loading}</p>;
  return <pre className="h-full overflow-auto whitespace-pre-wrap break-words text-sm" data-testid="text-preview">{text}</pre>;
}

export function ImageView({ blob, mime, name, compact }: { blob: Blob; mime: string; name: string; compact: boolean }) {
  // the established type decides, so a wrongly stored type with a known extension still shows
  const image = useMemo(() => (mime.startsWith('image/') ? new Blob([blob], { type: mime }) : null), [blob, mime]);
  const typed = useObjectUrl(image);
  if (!mime.startsWith('image/')) return <p className="text-sm">{PREVIEW_TEXTS.imageUnknown}</p>;
  if (!typed) return null;
  return (
    <div className={`flex items-center justify-center ${compact ? 'h-[400px] w-[400px]' : 'h-full'}`}>
      <img src={typed} alt={name} className="max-h-full max-w-full object-contain" data-testid="image-preview" />
    </div>
  );
}

export function MediaView({ blob, kind, mime }: { blob: Blob; kind: 'audio' | 'video'; mime: string }) {
  const media = useMemo(() => (mime ? new Blob([blob], { type: mime }) : blob), [blob, mime]);
  const url = useObjectUrl(media);
  if (!url) return null;
  return kind === 'video' ? (
    <video src={url} controls autoPlay className="max-h-full max-w-full" data-testid="video-preview" />
  ) : (
    <audio src={url} controls className="w-full" data-testid="audio-preview" />
  );
}
