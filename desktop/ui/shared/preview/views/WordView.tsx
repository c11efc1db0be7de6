// A Word document rendered into a detached container, cleaned, then shown.
import { useEffect, useRef, useState } from 'react';
import { cleanOfficePackage } from '../officePackage';
import { loadPurifier, sanitizeOffice } from '../sanitize';
import { PREVIEW_TEXTS } from '../texts';
import { openOfficeLink } from './officeLinks';

export async function renderDocx(blob: Blob): Promise<HTMLElement> {
  const [{ renderAsync }, purifier] = await Promise.all([import('docx-preview'), loadPurifier()]);
  const cleaned = cleanOfficePackage(new Uint8Array(await blob.arrayBuffer()));
  if (!cleaned.ok) throw new Error(cleaned.error);
  // an element of a document with no browsing context fetches nothing while it is cleaned
  const detached = document.implementation.createHTMLDocument('').createElement('div');
  const styles = document.implementation.createHTMLDocument('').createElement('div');
  await renderAsync(new Blob([cleaned.value as BlobPart]), detached, styles, { useBase64URL: true, className: 'docx', inWrapper: true, ignoreLastRenderedPageBreak: true });
  detached.prepend(...styles.childNodes);
  sanitizeOffice(purifier, detached);
  return detached;
}

export function WordView({ blob }: { blob: Blob }) {
  const host = useRef<HTMLDivElement>(null);
  const [state, setState] = useState<'loading' | 'empty' | 'failed' | 'ready'>('loading');
  useEffect(() => {
    let live = true;
    setState('loading');
    renderDocx(blob).then(
      (rendered) => {
        if (!live || !host.current) return;
        host.current.replaceChildren(document.adoptNode(rendered));
        setState(rendered.textContent?.trim() || rendered.querySelector('img') ? 'ready' : 'empty');
      },
      () => live && setState('failed'),
    );
    return () => {
      live = false;
    };
  }, [blob]);
  return (
    <div className="h-full overflow-auto bg-zinc-100 text-black dark:bg-zinc-800">
      {state === 'loading' && <p className="p-2 text-sm text-muted-foreground">{PREVIEW_TEXTS.loading}</p>}
      {state === 'failed' && <p className="p-2 text-sm">{PREVIEW_TEXTS.failed}</p>}
      {state === 'empty' && <p className="p-2 text-sm text-foreground">{PREVIEW_TEXTS.wordEmpty}</p>}
      <div ref={host} onClick={openOfficeLink} hidden={state !== 'ready'} data-testid="word-preview" />
    </div>
  );
}
