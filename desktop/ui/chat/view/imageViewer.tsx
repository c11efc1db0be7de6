// A plain full-window view of one image from a reply or a user bubble; the chat workspace mounts
// it once. The richer preview with zoom and file actions lives in the file preview area.
import { useEffect } from 'react';
import { create } from 'zustand';

interface ImageViewerState {
  image: { src: string; alt: string } | null;
  open(src: string, alt: string): void;
  close(): void;
}

export const useImageViewer = create<ImageViewerState>((set) => ({
  image: null,
  open: (src, alt) => set({ image: { src, alt } }),
  close: () => set({ image: null }),
}));

const CLOSE = '关闭';

export function ImageViewer() {
  const image = useImageViewer((state) => state.image);
  const close = useImageViewer((state) => state.close);
  useEffect(() => {
    if (!image) return;
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && close();
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [image, close]);
  if (!image) return null;
  return (
    <div role="dialog" aria-modal="true" aria-label={image.alt} className="fixed inset-0 z-50 flex items-center justify-center bg-black/80 p-6" onClick={close}>
      {/* raw file addresses carry the hub token in relay mode: no referrer */}
      <img src={image.src} alt={image.alt} referrerPolicy="no-referrer" className="max-h-full max-w-full object-contain" onClick={(event) => event.stopPropagation()} />
      <button type="button" onClick={close} className="absolute right-4 top-4 rounded bg-white/90 px-3 py-1 text-sm text-zinc-900">
        {CLOSE}
      </button>
    </div>
  );
}
