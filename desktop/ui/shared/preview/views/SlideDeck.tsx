// Slides drawn by the slide renderer (loaded on first use): its package cleaned under the zip
// guard first, drawn off screen (it needs layout), its output sanitised, and only then shown.
import { useEffect, useRef, useState } from 'react';
import { cleanOfficePackage } from '../officePackage';
import { withTimeout } from '../../../shell/questions/thumbnails/limits';
import { loadPurifier, sanitizeOffice } from '../sanitize';
import { PREVIEW_TEXTS } from '../texts';
import { openOfficeLink } from './officeLinks';

/** Slide width for the space available: at least 320 px, 16 px of margin each side; 16:9. */
export function slideSize(available: number): { width: number; height: number } {
  const width = Math.max(320, Math.floor(available) - 32);
  return { width, height: Math.round((width * 9) / 16) };
}

export class PackageTooLargeError extends Error {}

// the renderer can stall on a malformed deck (it throws outside its own promise)
const RENDER_LIMIT_MS = 20_000;

export async function renderSlides(blob: Blob, size: { width: number; height: number }): Promise<HTMLElement> {
  const cleaned = cleanOfficePackage(new Uint8Array(await blob.arrayBuffer()));
  if (!cleaned.ok) throw cleaned.error === 'corrupt' || cleaned.error === 'unsupported' ? new Error(cleaned.error) : new PackageTooLargeError(cleaned.error);
  const [{ init }, purifier] = await Promise.all([import('pptx-preview'), loadPurifier()]);
  const box = document.createElement('div');
  box.style.cssText = `position:fixed;left:-10000px;top:0;width:${size.width}px`;
  document.body.appendChild(box);
  try {
    const bytes = cleaned.value;
    const deck = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
    await withTimeout(init(box, { ...size, mode: 'list' }).preview(deck), RENDER_LIMIT_MS);
    sanitizeOffice(purifier, box);
    if (!box.textContent?.trim() && !box.querySelector('img, svg, canvas')) throw new Error('no slide was drawn');
    box.removeAttribute('style');
    return box;
  } finally {
    box.remove();
  }
}

type State = 'loading' | 'failed' | 'tooLarge' | 'ready';

export function SlideDeck({ blob, failure }: { blob: Blob; failure: React.ReactNode }) {
  const host = useRef<HTMLDivElement>(null);
  const [state, setState] = useState<State>('loading');
  useEffect(() => {
    let live = true;
    setState('loading');
    const size = slideSize(host.current?.parentElement?.clientWidth ?? 0);
    renderSlides(blob, size).then(
      (rendered) => {
        if (!live || !host.current) return;
        host.current.replaceChildren(rendered);
        setState('ready');
      },
      (error) => live && setState(error instanceof PackageTooLargeError ? 'tooLarge' : 'failed'),
    );
    return () => {
      live = false;
    };
  }, [blob]);
  return (
    <div className="h-full overflow-auto bg-zinc-100 text-black dark:bg-zinc-800">
      {state === 'loading' && <p className="p-2 text-sm text-muted-foreground"> 正在解析文档…</p>}
      {state === 'failed' && <div className="p-2 text-foreground">{failure}</div>}
      {state === 'tooLarge' && <p className="p-2 text-sm text-foreground">{PREVIEW_TEXTS.tooLarge}</p>}
      <div ref={host} onClick={openOfficeLink} hidden={state !== 'ready'} className="mx-auto w-fit" data-testid="slide-deck" />
    </div>
  );
}
