// A video card's picture: loaded from the thumbnail cache once the card comes near the view.
import { Play, Video } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import type { KnowledgeFile } from '../common/records';
import { videoThumbnail } from './thumbnailCache';

export function VideoThumb({ file }: { file: KnowledgeFile }) {
  const box = useRef<HTMLDivElement>(null);
  const [near, setNear] = useState(false);
  const [url, setUrl] = useState<string | null>(null);

  useEffect(() => {
    const element = box.current;
    if (!element) return;
    const observer = new IntersectionObserver((entries) => entries.some((e) => e.isIntersecting) && setNear(true), { rootMargin: '160px' });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  useEffect(() => {
    if (!near) return;
    let made: string | null = null;
    let current = true;
    void videoThumbnail(file).then((blob) => {
      if (!current || !blob) return;
      made = URL.createObjectURL(blob);
      setUrl(made);
    });
    return () => {
      current = false;
      if (made) URL.revokeObjectURL(made);
    };
  }, [near, file.id, file.updated_at]);

  return (
    <div ref={box} className="relative flex h-full w-full items-center justify-center" data-thumb={url ? 'loaded' : 'none'}>
      {url ? <img src={url} alt="" className="h-full w-full object-cover" /> : <Video size={36} className="text-muted-foreground" />}
      <span className="absolute bottom-2 right-2 rounded-full bg-black/60 p-1 text-white">
        <Play size={12} />
      </span>
    </div>
  );
}
