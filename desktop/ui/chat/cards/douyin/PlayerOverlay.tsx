// The platform's embedded player above everything; Escape, "关闭" or a click outside closes it.
import { useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { douyinBase } from '../../../shell/session';

export function playerScale(width: number, height: number): number {
  return Math.min(1.4, (height - 64) / 672, (width - 128) / 324);
}

export function playerUrl(id: string): string {
  return `${douyinBase()}/player/video?vid=${encodeURIComponent(id)}&autoplay=1`;
}

function useWindowScale() {
  const [scale, setScale] = useState(() => playerScale(window.innerWidth, window.innerHeight));
  useEffect(() => {
    const update = () => setScale(playerScale(window.innerWidth, window.innerHeight));
    window.addEventListener('resize', update);
    return () => window.removeEventListener('resize', update);
  }, []);
  return scale;
}

export function PlayerOverlay({ id, title, onClose, onOpenPage }: { id: string; title: string; onClose: () => void; onOpenPage: () => void }) {
  const scale = useWindowScale();
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);
  // the player needs its own storage, so its frame keeps its origin; that origin is the
  // platform's fixed https origin, never the app's
  const src = playerUrl(id);
  const sameOrigin = new URL(src, location.href).origin === location.origin;
  return createPortal(
    <div className="fixed inset-0 z-[100] flex items-center justify-center gap-4 bg-black/70" onClick={onClose} data-testid="douyin-player">
      <div className="overflow-hidden rounded-2xl bg-black" style={{ width: 324 * scale, height: 672 * scale }} onClick={(event) => event.stopPropagation()}>
        {!sameOrigin && (
          <iframe
            src={src}
            title={title || '抖音视频'}
            width={324}
            height={720}
            style={{ transform: `scale(${scale})`, transformOrigin: 'top left', border: 0 }}
            sandbox="allow-scripts allow-same-origin allow-presentation"
            allow="autoplay; fullscreen"
            referrerPolicy="no-referrer"
          />
        )}
      </div>
      <div className="flex flex-col gap-2" onClick={(event) => event.stopPropagation()}>
        <button type="button" data-track="douyin_player_close" onClick={onClose} className="rounded-md bg-white/90 px-3 py-1.5 text-sm text-zinc-900">
          关闭
        </button>
        <button type="button" onClick={onOpenPage} className="rounded-md bg-white/90 px-3 py-1.5 text-sm text-zinc-900">
          在抖音打开
        </button>
      </div>
    </div>,
    document.body,
  );
}
