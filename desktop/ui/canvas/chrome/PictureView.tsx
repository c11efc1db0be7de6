// "图片详情": the node's picture, read as bytes, at most 70 % × 80 % of the window.
import { useEffect, useState } from 'react';
import type { CanvasNode } from '../documents/types';
import { pictureBlob, PICTURE_LOAD_FAILED } from '../imageTools/picture';
import { ChromeDialog } from './ChromeDialog';

export function PictureView({ node, onClose }: { node: CanvasNode; onClose(): void }) {
  const [url, setUrl] = useState<string | null>(null);
  const [failed, setFailed] = useState(false);
  useEffect(() => {
    const abort = new AbortController();
    let made: string | null = null;
    pictureBlob(node, abort.signal).then(
      (blob) => {
        made = URL.createObjectURL(blob);
        setUrl(made);
      },
      () => !abort.signal.aborted && setFailed(true),
    );
    return () => {
      abort.abort();
      if (made) URL.revokeObjectURL(made);
    };
  }, [node]);
  return (
    <ChromeDialog title="图片详情" testId="picture-view" width={1600} onClose={onClose}>
      {failed ? <p className="text-sm text-destructive">{PICTURE_LOAD_FAILED}</p> : url && <img src={url} alt={node.title} className="mx-auto max-h-[80vh] max-w-[70vw] object-contain" />}
    </ChromeDialog>
  );
}
