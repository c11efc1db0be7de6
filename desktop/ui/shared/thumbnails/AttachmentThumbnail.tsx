// One attachment's thumbnail: the image itself, a video's first frame, a document's first page,
// or a tile with the extension.
import { Play } from 'lucide-react';
import { useEffect, useState } from 'react';
import { previewAddress, type PreviewFile } from '../preview/address';
import { extensionOf, previewKind } from '../preview/kinds';
import { loadPreviewBytes } from '../preview/loadBytes';
import { documentThumbnail, THUMBNAIL_EXTENSIONS } from './documentThumbnail';

export interface ThumbnailFile extends PreviewFile {
  dataUrl?: string;
}

function Tile({ file }: { file: ThumbnailFile }) {
  const extension = extensionOf(file.name);
  const kind = previewKind(file.name, file.mime);
  const tone = extension === 'pdf' ? 'bg-red-500' : kind === 'spreadsheet' ? 'bg-emerald-600' : 'bg-sky-600';
  return (
    <div className="flex h-full w-full flex-col items-center justify-center gap-1 p-1 text-center" data-testid="thumbnail-tile">
      <span className={`rounded px-1.5 text-xs font-semibold text-white ${tone}`}>{extension ? extension.toUpperCase() : '文件'}</span>
      <span className="line-clamp-2 break-all text-[10px] text-muted-foreground">{file.name}</span>
    </div>
  );
}

function useDocumentImage(file: ThumbnailFile, wanted: boolean): { image: string | null; working: boolean } {
  const [state, setState] = useState<{ image: string | null; working: boolean }>({ image: null, working: wanted });
  useEffect(() => {
    if (!wanted) return;
    let live = true;
    setState({ image: null, working: true });
    void (async () => {
      const local = file.file ?? new File([(await loadPreviewBytes(file)).blob], file.name);
      const image = await documentThumbnail(local);
      if (live) setState({ image, working: false });
    })().catch(() => live && setState({ image: null, working: false }));
    return () => {
      live = false;
    };
  }, [file, wanted]);
  return state;
}

export function AttachmentThumbnail({ file }: { file: ThumbnailFile }) {
  const kind = previewKind(file.name, file.mime);
  const isDocument = THUMBNAIL_EXTENSIONS.includes(extensionOf(file.name));
  const document_ = useDocumentImage(file, isDocument && kind !== 'image');
  const address = file.dataUrl || previewAddress(file);
  if (kind === 'image' && address) return <img src={address} alt={file.name} className="h-full w-full object-cover" />;
  if (kind === 'video' && address)
    return (
      <div className="relative h-full w-full bg-black">
        {/* the first frame: muted and a tenth of a second in */}
        <video src={`${address}#t=0.1`} muted preload="metadata" className="h-full w-full object-cover" />
        <Play size={18} className="absolute left-1/2 top-1/2 -translate-x-1/2 -translate-y-1/2 text-white" aria-hidden />
      </div>
    );
  if (document_.working) return <div className="flex h-full w-full items-center justify-center text-[10px] text-muted-foreground">正在生成预览…</div>;
  if (document_.image) return <img src={document_.image} alt={file.name} className="h-full w-full bg-white object-contain" />;
  return <Tile file={file} />;
}
