// Full-window image viewer over a dark backdrop; focus stays inside and returns on close.
import { Dialog } from 'radix-ui';
import { ChevronLeft, ChevronRight, X } from 'lucide-react';
import { returnFocus, useLightbox } from './store';

/** Mounted once by a screen that shows reply images. */
export function Lightbox() {
  const { list, index, step, close } = useLightbox();
  const open = list.length > 0;
  const many = list.length > 1;
  const title = many ? `第 ${index + 1} 张，共 ${list.length} 张` : '图片预览';
  const button = 'rounded-full bg-white/15 p-2 text-white hover:bg-white/25 disabled:opacity-30';
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && close()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[110] bg-black/85" />
        <Dialog.Content
          aria-describedby={undefined}
          data-testid="lightbox"
          className="fixed inset-0 z-[111] flex items-center justify-center outline-none"
          onClick={(event) => event.target === event.currentTarget && close()}
          onCloseAutoFocus={(event) => {
            event.preventDefault();
            returnFocus();
          }}
          onKeyDown={(event) => {
            if (event.key === 'ArrowLeft') step(-1);
            if (event.key === 'ArrowRight') step(1);
          }}
        >
          <Dialog.Title className="sr-only">{title}</Dialog.Title>
          {/* raw file addresses carry the hub token in relay mode: no referrer */}
          {open && <img src={list[index]} alt={title} referrerPolicy="no-referrer" className="max-h-[90vh] max-w-[90vw] object-contain" />}
          <Dialog.Close aria-label="关闭" className={`absolute right-4 top-4 ${button}`}>
            <X size={20} />
          </Dialog.Close>
          {many && (
            <>
              <button type="button" aria-label="上一张图片" disabled={index === 0} onClick={() => step(-1)} className={`absolute left-4 ${button}`}>
                <ChevronLeft size={24} />
              </button>
              <button type="button" aria-label="下一张图片" disabled={index === list.length - 1} onClick={() => step(1)} className={`absolute right-4 ${button}`}>
                <ChevronRight size={24} />
              </button>
              <span className="absolute bottom-4 text-sm text-white">{`${index + 1} / ${list.length}`}</span>
            </>
          )}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
