// The studio composer's attachment gallery: an add square, one attachment in the square, or a
// fanned stack that spreads on hover to fit the composer's width.
import { Plus, X } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { AttachmentThumbnail, type ThumbnailFile } from '../thumbnails';
import { CARD, galleryLayout, type Placed } from './geometry';

export interface GalleryItem {
  id: string;
  file: ThumbnailFile;
}

export interface GalleryProps {
  items: GalleryItem[];
  /** while images or the video can still be added */
  canAdd: boolean;
  onAdd(): void;
  onOpen(id: string): void;
  onRemove(id: string): void;
  /** `--home-gallery-input-offset` for the composer text, in px */
  onInputOffset?(px: number): void;
}

const ADD_LABEL = '添加图片或文件';

function RemoveButton({ item, onRemove }: { item: GalleryItem; onRemove(id: string): void }) {
  return (
    <button
      type="button"
      aria-label={`移除 ${item.file.name}`}
      title={`移除 ${item.file.name}`}
      onClick={() => onRemove(item.id)}
      className="home-gallery-remove absolute right-1 top-1 hidden rounded-full bg-black/60 p-0.5 text-white group-hover:block group-focus-within:block"
    >
      <X size={12} />
    </button>
  );
}

const placedStyle = ({ left, rotate }: Placed) => ({ left, transform: `rotate(${rotate}deg)`, width: CARD.width, height: CARD.height });

/** The composer's width as the gallery may use it. */
function useAvailableWidth(): [React.RefObject<HTMLDivElement | null>, number] {
  const root = useRef<HTMLDivElement>(null);
  const [available, setAvailable] = useState(0);
  useLayoutEffect(() => {
    const parent = root.current?.parentElement;
    if (!parent) return;
    const observer = new ResizeObserver(() => setAvailable(parent.clientWidth));
    observer.observe(parent);
    setAvailable(parent.clientWidth);
    return () => observer.disconnect();
  }, []);
  return [root, available];
}

export function Gallery({ items, canAdd, onAdd, onOpen, onRemove, onInputOffset }: GalleryProps) {
  const [root, available] = useAvailableWidth();
  const [expanded, setExpanded] = useState(false);
  const fanned = items.length > 1;
  const layout = galleryLayout(items.length, { expanded: fanned && expanded, available: available || Infinity, canAdd });
  // the add square and the single attachment are one collapsed card wide
  const offset = fanned ? layout.inputOffset : CARD.width + 28;
  useEffect(() => onInputOffset?.(offset), [offset, onInputOffset]);

  if (items.length === 0)
    return (
      <div ref={root} className="home-gallery">
        <button type="button" aria-label={ADD_LABEL} title={ADD_LABEL} onClick={onAdd} className="home-gallery-add flex h-20 w-20 items-center justify-center rounded-xl border border-dashed border-border text-muted-foreground hover:bg-muted">
          <Plus size={20} />
        </button>
      </div>
    );

  if (!fanned) {
    const item = items[0]!;
    return (
      <div ref={root} className="home-gallery group relative h-20 w-20">
        <button type="button" title={item.file.name} onClick={() => onOpen(item.id)} className="h-full w-full overflow-hidden rounded-xl border border-border bg-muted">
          <AttachmentThumbnail file={item.file} />
        </button>
        {canAdd && (
          <button type="button" aria-label={ADD_LABEL} title={ADD_LABEL} onClick={onAdd} className="home-gallery-add-corner absolute -bottom-1 -right-1 rounded-full border border-border bg-background p-0.5">
            <Plus size={12} />
          </button>
        )}
        <RemoveButton item={item} onRemove={onRemove} />
      </div>
    );
  }

  return (
    <div
      ref={root}
      className={`home-gallery relative ${layout.scrolls ? 'overflow-x-auto' : ''}`}
      style={{ maxWidth: available || undefined, height: CARD.height + 16 }}
      onMouseEnter={() => setExpanded(true)}
      onMouseLeave={() => setExpanded(false)}
      onFocus={() => setExpanded(true)}
      data-expanded={expanded}
    >
      <div className="relative" style={{ width: layout.width, height: CARD.height + 16 }}>
        {items.map((item, index) => (
          <div key={item.id} className="home-gallery-card group absolute top-2 transition-all duration-200" style={placedStyle(layout.cards[index]!)} data-testid="gallery-card">
            <button type="button" title={item.file.name} onClick={() => onOpen(item.id)} className="h-full w-full overflow-hidden rounded-lg border border-border bg-muted shadow">
              <AttachmentThumbnail file={item.file} />
            </button>
            <RemoveButton item={item} onRemove={onRemove} />
          </div>
        ))}
        {layout.add && (
          <button type="button" aria-label={ADD_LABEL} title={ADD_LABEL} onClick={onAdd} className="home-gallery-add-card absolute top-2 flex items-center justify-center rounded-lg border border-dashed border-border bg-background text-lg text-muted-foreground transition-all duration-200" style={placedStyle(layout.add)}>
            +
          </button>
        )}
      </div>
    </div>
  );
}
