// The studio home composer's attachments: an add square, one thumbnail, or a fanned stack of cards
// that spreads on hover. It reports how far the text must move aside.
import { Plus, X } from 'lucide-react';
import { useLayoutEffect, useRef, useState } from 'react';
import { CARD, galleryLayout } from '../shared/gallery/geometry';
import { AttachmentThumbnail } from '../shared/thumbnails';
import { chipPreview, type ChipAttachment } from './attachmentChips';
import { ADD_LABEL, canAddMedia, removeLabel } from './studioGallery';

export interface StudioAttachment extends ChipAttachment {
  id?: string;
}

interface Props {
  attachments: StudioAttachment[];
  onAdd(): void;
  onRemove(id: string): void;
  onOpen(attachment: StudioAttachment): void;
  /** The width the stack may spread over. */
  available: number;
  onOffset(px: number): void;
}

const thumbnailOf = (a: StudioAttachment) => ({ ...chipPreview(a), dataUrl: a.data_url });

function RemoveButton({ attachment, onRemove }: { attachment: StudioAttachment; onRemove(id: string): void }) {
  const name = attachment.name ?? '';
  return (
    <button
      type="button"
      aria-label={removeLabel(name)}
      title={removeLabel(name)}
      onClick={(e) => {
        e.stopPropagation();
        onRemove(attachment.id!);
      }}
      className="absolute left-0.5 top-0.5 hidden rounded-full bg-black/60 p-0.5 text-white group-hover/card:block group-focus-within/card:block"
    >
      <X className="h-3 w-3" />
    </button>
  );
}

function Card({ attachment, onOpen, onRemove }: { attachment: StudioAttachment; onOpen: Props['onOpen']; onRemove: Props['onRemove'] }) {
  return (
    <div className="group/card relative h-full w-full overflow-hidden rounded-lg border border-border bg-muted shadow-sm" data-testid="gallery-card">
      <button type="button" title={attachment.name} onClick={() => onOpen(attachment)} className="block h-full w-full">
        <AttachmentThumbnail file={thumbnailOf(attachment)} />
      </button>
      {/* top left: the part of a card that the next card in the stack leaves uncovered */}
      <RemoveButton attachment={attachment} onRemove={onRemove} />
    </div>
  );
}

const square = 'relative shrink-0 rounded-lg';

export function StudioGallery({ attachments, onAdd, onRemove, onOpen, available, onOffset }: Props) {
  const [expanded, setExpanded] = useState(false);
  const canAdd = canAddMedia(attachments);
  const several = attachments.length > 1;
  const layout = galleryLayout(attachments.length, { expanded, available, canAdd });
  const offset = several ? layout.inputOffset : CARD.width + (expanded ? 50 : 28);
  const reported = useRef(-1);
  useLayoutEffect(() => {
    if (reported.current !== offset) onOffset((reported.current = offset));
  });

  if (attachments.length === 0)
    return (
      <button type="button" aria-label={ADD_LABEL} title={ADD_LABEL} onClick={onAdd} data-testid="gallery-add" className={`${square} flex items-center justify-center border border-dashed border-border text-muted-foreground hover:text-foreground`} style={{ width: CARD.width, height: CARD.width }}>
        <Plus className="h-5 w-5" />
      </button>
    );

  if (!several)
    return (
      <div className={square} style={{ width: CARD.width, height: CARD.width }} data-testid="studio-gallery" data-count={1}>
        <Card attachment={attachments[0]} onOpen={onOpen} onRemove={onRemove} />
        <button type="button" aria-label={ADD_LABEL} title={ADD_LABEL} onClick={onAdd} className="absolute -bottom-1 -right-1 rounded-full bg-primary p-0.5 text-primary-foreground shadow">
          <Plus className="h-3 w-3" />
        </button>
      </div>
    );

  return (
    <div
      data-testid="studio-gallery"
      data-count={attachments.length}
      data-expanded={expanded}
      onMouseEnter={() => setExpanded(true)}
      onMouseLeave={() => setExpanded(false)}
      onFocus={() => setExpanded(true)}
      onBlur={(e) => !e.currentTarget.contains(e.relatedTarget as Node | null) && setExpanded(false)}
      className={`relative shrink-0 ${layout.scrolls ? 'overflow-x-auto' : ''}`}
      style={{ width: Math.min(layout.width, available), height: CARD.height + 12 }}
    >
      <div className="relative" style={{ width: layout.width, height: CARD.height }}>
        {attachments.map((attachment, index) => (
          <div
            key={attachment.id ?? index}
            className="absolute top-1 transition-[left,transform] duration-200 motion-reduce:transition-none"
            style={{ left: layout.cards[index].left, width: CARD.width, height: CARD.height, transform: `rotate(${layout.cards[index].rotate}deg)`, zIndex: index + 1 }}
          >
            <Card attachment={attachment} onOpen={onOpen} onRemove={onRemove} />
          </div>
        ))}
        {layout.add && (
          <button
            type="button"
            aria-label={ADD_LABEL}
            title={ADD_LABEL}
            onClick={onAdd}
            className="absolute top-1 flex items-center justify-center rounded-lg border border-dashed border-border bg-background text-xl text-muted-foreground transition-[left,transform] duration-200 hover:text-foreground motion-reduce:transition-none"
            style={{ left: layout.add.left, width: CARD.width, height: CARD.height, transform: `rotate(${layout.add.rotate}deg)`, zIndex: 0 }}
          >
            +
          </button>
        )}
      </div>
    </div>
  );
}
