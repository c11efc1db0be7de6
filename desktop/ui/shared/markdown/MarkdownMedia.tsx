import { useContext } from 'react';
import { fileRawUrl } from '../../shell/api';
import { MarkdownContext } from './context';
import { fileReferenceId } from './urlPolicy';

/** A `file:` (or `file-ref:`) source becomes the file's raw address; others stay. */
export function mediaSource(src: string): string {
  return /^file(-ref)?:/i.test(src) ? fileRawUrl(fileReferenceId(src)) : src;
}

// Raw addresses carry the hub token in relay mode; no referrer may leak it.
const NO_REFERRER = { referrerPolicy: 'no-referrer' } as Record<string, string>;

export function MarkdownImage({ src, alt }: { src?: string; alt?: string }) {
  const { mediaKind } = useContext(MarkdownContext);
  if (!src) return null;
  const isVideo = src.endsWith('#video') || mediaKind?.(src) === 'video';
  const url = mediaSource(src.replace(/#video$/, ''));
  if (isVideo) return <video controls src={url} {...NO_REFERRER} className="my-2 max-h-96 max-w-full rounded" />;
  return <img src={url} alt={alt ?? ''} referrerPolicy="no-referrer" className="my-2 inline-block max-h-96 max-w-full rounded" />;
}
