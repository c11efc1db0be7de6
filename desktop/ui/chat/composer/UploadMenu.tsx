// The composer's upload button: images, any files, or the resource library.
import { Paperclip } from 'lucide-react';
import { useRef, useState } from 'react';
import { useOutsideClose } from '../../shared/popover/useOutsideClose';

export const UPLOAD_TEXT = { images: '上传图片', files: '上传文件', more: '更多功能' } as const;

export function UploadMenu({ disabled, onFiles, onResources }: { disabled: boolean; onFiles(files: File[]): void; onResources(): void }) {
  const [open, setOpen] = useState(false);
  const box = useOutsideClose(open, setOpen);
  const images = useRef<HTMLInputElement>(null);
  const files = useRef<HTMLInputElement>(null);

  const choose = (input: HTMLInputElement | null) => {
    setOpen(false);
    input?.click();
  };
  const picked = (input: HTMLInputElement) => {
    onFiles(Array.from(input.files ?? []));
    input.value = '';
  };
  const item = 'block w-full rounded px-2 py-1 text-left text-sm hover:bg-muted';

  return (
    <div ref={box} className="relative">
      <input ref={images} type="file" accept="image/*" multiple hidden data-testid="composer-image-input" onChange={(event) => picked(event.target)} />
      <input ref={files} type="file" multiple hidden data-testid="composer-file-input" onChange={(event) => picked(event.target)} />
      <button type="button" title={UPLOAD_TEXT.files} aria-label={UPLOAD_TEXT.files} aria-expanded={open} data-testid="upload-menu-trigger" disabled={disabled} onClick={() => setOpen(!open)} className="rounded-md p-1 text-muted-foreground hover:bg-muted disabled:opacity-50">
        <Paperclip className="h-3.5 w-3.5" />
      </button>
      {open && (
        <div data-testid="upload-menu" className="absolute bottom-full left-0 z-20 mb-1 w-36 rounded-lg border border-border bg-popover p-1 text-popover-foreground shadow-lg">
          <button type="button" className={item} onClick={() => choose(images.current)}>
            {UPLOAD_TEXT.images}
          </button>
          <button type="button" className={item} onClick={() => choose(files.current)}>
            {UPLOAD_TEXT.files}
          </button>
          <button type="button" className={item} onClick={() => { setOpen(false); onResources(); }}>
            {UPLOAD_TEXT.more}
          </button>
        </div>
      )}
    </div>
  );
}
