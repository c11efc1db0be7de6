import { useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import type { CanvasNode } from '../documents/types';
import { isMediaContent, referrerPolicyFor } from '../editor/nodes/mediaContent';
import { useEditorStore } from '../editor/state/editorStore';
import { moveShot } from './directorActions';
import { hasVideo, twoDigits } from './shotNodes';
import { cardSize, droppedIndex, STRIP, stripScale } from './strip';

interface Drag {
  index: number;
  startX: number;
  dx: number;
  moved: boolean;
}

function CardPicture({ shot }: { shot: CanvasNode }) {
  const m = shot.metadata;
  const content = typeof m.content === 'string' ? m.content : '';
  if (m.status === 'loading') return <span className="text-xs text-[var(--ic-muted)]">生成中…</span>;
  if (hasVideo(m) && isMediaContent(content)) {
    return (
      <video
        src={content}
        muted
        loop
        playsInline
        preload="metadata"
        className="h-full w-full object-cover"
        onPointerEnter={(e) => void e.currentTarget.play().catch(() => undefined)}
        onPointerLeave={(e) => e.currentTarget.pause()}
        {...{ referrerPolicy: referrerPolicyFor(content) }}
      />
    );
  }
  return <span className="text-xs text-[var(--ic-muted)]">待生成</span>;
}

const chips = (shot: CanvasNode): string[] =>
  [shot.metadata.shotCharacters, shot.metadata.shotSceneName, shot.metadata.shotProps].flatMap((v) =>
    Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : typeof v === 'string' && v ? [v] : [],
  );

function durationBadge(shot: CanvasNode): string | null {
  const ms = typeof shot.metadata.durationMs === 'number' ? shot.metadata.durationMs : typeof shot.metadata.shotDuration === 'number' ? shot.metadata.shotDuration * 1000 : null;
  return ms ? `${(ms / 1000).toFixed(1)}s` : null;
}

/** The bottom track: shots left to right in play order; drag to reorder, click for the shot panel. */
export function ShotStrip(props: {
  canvasId: string;
  shots: CanvasNode[];
  canvasScale: number;
  readOnly: boolean;
  onOpen(shotId: string): void;
  onDelete(shotId: string): void;
  children?: React.ReactNode;
}) {
  const { canvasId, shots, readOnly, onOpen, onDelete, children } = props;
  const scale = stripScale(props.canvasScale);
  const size = cardSize(scale);
  const drag = useRef<Drag | null>(null);
  const [offset, setOffset] = useState<{ index: number; dx: number } | null>(null);
  const [menu, setMenu] = useState<{ shotId: string; x: number; y: number } | null>(null);

  const down = (index: number) => (e: ReactPointerEvent) => {
    if (e.button !== 0) return;
    drag.current = { index, startX: e.clientX, dx: 0, moved: false };
    e.currentTarget.setPointerCapture?.(e.pointerId);
  };
  const move = (e: ReactPointerEvent) => {
    const d = drag.current;
    if (!d) return;
    d.dx = e.clientX - d.startX;
    if (!d.moved && Math.abs(d.dx) > STRIP.dragStart && !readOnly) {
      d.moved = true;
      useEditorStore.setState({ isDragging: true });
    }
    if (d.moved) setOffset({ index: d.index, dx: d.dx });
  };
  const up = () => {
    const d = drag.current;
    drag.current = null;
    setOffset(null);
    if (!d) return;
    if (!d.moved) return onOpen(shots[d.index].id);
    useEditorStore.setState({ isDragging: false });
    moveShot(canvasId, d.index, droppedIndex(d.index, d.dx, scale, shots.length));
  };

  return (
    <div
      data-testid="shot-strip"
      data-canvas-shortcuts-ignore=""
      className="absolute inset-x-3 z-10 rounded-xl border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] text-[var(--ic-text)] shadow-lg"
      style={{ bottom: STRIP.bottom, paddingTop: STRIP.above, paddingBottom: STRIP.below }}
      onPointerDown={(e) => e.stopPropagation()}
      onWheel={(e) => e.stopPropagation()}
    >
      <div className="absolute left-3 right-3 top-1.5 flex items-center gap-2 text-xs">
        <span className="text-[var(--ic-muted)]">镜头序列轨 — 左到右即播放顺序</span>
        <span className="flex-1" />
        {children}
      </div>
      <div className="flex overflow-x-auto" style={{ gap: STRIP.gap, paddingLeft: STRIP.endPad, paddingRight: STRIP.endPad }}>
        {shots.map((shot, index) => {
          const m = shot.metadata;
          const dialogue = typeof m.shotDialogue === 'string' ? m.shotDialogue : '';
          const badge = durationBadge(shot);
          return (
            <div
              key={shot.id}
              data-testid="shot-card"
              data-shot-id={shot.id}
              role="button"
              tabIndex={0}
              className="relative flex shrink-0 cursor-grab select-none flex-col overflow-hidden rounded-lg border border-[var(--ic-node-border)] bg-[var(--ic-node-bg,transparent)]"
              style={{ width: size.width, height: size.height, transform: offset?.index === index ? `translateX(${offset.dx}px)` : undefined, zIndex: offset?.index === index ? 1 : undefined }}
              onPointerDown={down(index)}
              onPointerMove={move}
              onPointerUp={up}
              onKeyDown={(e) => e.key === 'Enter' && onOpen(shot.id)}
              onContextMenu={(e) => {
                e.preventDefault();
                setMenu({ shotId: shot.id, x: e.clientX, y: e.clientY });
              }}
            >
              {/* connections dragged from the board land on the card; this marks where they attach */}
              <span data-testid="shot-card-handle" aria-hidden className="absolute left-1/2 top-0.5 h-2.5 w-2.5 -translate-x-1/2 rounded-full border-2 border-[var(--ic-primary)] bg-[var(--ic-toolbar-panel)]" />
              <div className="flex items-center gap-1 px-2 py-1 text-xs">
                <span className="font-semibold" data-testid="shot-number">{twoDigits(m.shotNumber)}</span>
                <span className="flex-1" />
                {badge && <span className="rounded bg-black/50 px-1 text-white">{badge}</span>}
              </div>
              <div className="flex flex-1 items-center justify-center overflow-hidden bg-black/10">
                <CardPicture shot={shot} />
              </div>
              <div className="px-2 py-1 text-xs">
                <div>
                  {String(m.shotType || '中景')} · {String(m.shotScene || '内景')}
                </div>
                {scale >= 0.8 && dialogue && <div className="line-clamp-2 text-[var(--ic-muted)]">{dialogue}</div>}
                <div className="flex flex-wrap gap-1">
                  {chips(shot).map((c) => (
                    <span key={c} className="rounded bg-[var(--ic-primary)]/15 px-1">
                      {c}
                    </span>
                  ))}
                </div>
              </div>
            </div>
          );
        })}
      </div>
      {menu && (
        <div className="fixed inset-0 z-30" onPointerDown={() => setMenu(null)}>
          <div
            role="menu"
            className="absolute flex flex-col rounded-md border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] py-1 text-sm shadow-lg"
            style={{ left: menu.x, top: menu.y }}
            onPointerDown={(e) => e.stopPropagation()}
          >
            <button type="button" role="menuitem" className="px-3 py-1 text-left" onClick={() => (onOpen(menu.shotId), setMenu(null))}>
              镜头设置
            </button>
            {!readOnly && (
              <button type="button" role="menuitem" className="px-3 py-1 text-left text-red-500" onClick={() => (onDelete(menu.shotId), setMenu(null))}>
                删除镜头
              </button>
            )}
          </div>
        </div>
      )}
    </div>
  );
}
