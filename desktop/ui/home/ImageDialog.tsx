// The home page's small dialog for a pasted or picked picture: the image, its name, size or type.
import { X } from 'lucide-react';
import { useEffect } from 'react';
import { CLOSE_PREVIEW, sizeOrType, type GalleryAttachment } from './studioGallery';

export function ImageDialog({ image, onClose }: { image: GalleryAttachment | null; onClose(): void }) {
  useEffect(() => {
    if (!image) return;
    const onKey = (e: KeyboardEvent) => e.key === 'Escape' && onClose();
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [image, onClose]);
  if (!image?.data_url) return null;
  return (
    <div role="dialog" aria-label={image.name} data-testid="home-image-dialog" className="fixed inset-0 z-50 flex items-center justify-center bg-black/50" onClick={onClose}>
      <div className="relative max-w-md rounded-xl bg-popover p-3 text-popover-foreground shadow-xl" onClick={(e) => e.stopPropagation()}>
        <button type="button" aria-label={CLOSE_PREVIEW} title={CLOSE_PREVIEW} onClick={onClose} className="absolute right-2 top-2 rounded-full p-1 text-muted-foreground hover:text-foreground">
          <X className="h-4 w-4" />
        </button>
        <img src={image.data_url} alt={image.name} className="max-h-80 max-w-full rounded" />
        <p className="mt-2 truncate text-sm">{image.name}</p>
        <p className="text-xs text-muted-foreground">{sizeOrType(image)}</p>
      </div>
    </div>
  );
}
