// Slide texts, page by page.
import { useEffect, useState } from 'react';
import { readSlideTexts, type SlideTexts } from '../slideTexts';
import { PREVIEW_TEXTS } from '../texts';

export function SlidesView({ blob }: { blob: Blob }) {
  const [read, setRead] = useState<SlideTexts | null>(null);
  useEffect(() => {
    let live = true;
    setRead(null);
    blob.arrayBuffer().then((bytes) => live && setRead(readSlideTexts(new Uint8Array(bytes))), () => live && setRead({ ok: false, tooLarge: false }));
    return () => {
      live = false;
    };
  }, [blob]);
  if (!read) return <p className="text-sm text-muted-foreground">{PREVIEW_TEXTS.loading}</p>;
  if (!read.ok) return <p className="text-sm">{read.tooLarge ? PREVIEW_TEXTS.tooLarge : PREVIEW_TEXTS.failed}</p>;
  if (read.slides.every((slide) => slide.texts.length === 0)) return <p className="text-sm">{PREVIEW_TEXTS.slidesEmpty}</p>;
  return (
    <div className="h-full space-y-3 overflow-auto">
      {read.slides.map((slide) => (
        <section key={slide.page} className="rounded border border-border p-3" data-testid="slide">
          <h3 className="mb-1 text-sm font-semibold">{PREVIEW_TEXTS.slideTitle(slide.page)}</h3>
          {slide.texts.length === 0 ? (
            <p className="text-sm text-muted-foreground">{PREVIEW_TEXTS.slideEmpty}</p>
          ) : (
            slide.texts.map((text, index) => (
              <p key={index} className="text-sm">
                {text}
              </p>
            ))
          )}
        </section>
      ))}
    </div>
  );
}
