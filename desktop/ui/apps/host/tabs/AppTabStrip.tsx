import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type PointerEvent } from 'react';
import { appIdOf, appName, type AppRecord } from '../../appRecord';
import { edgeScroll, isDrag, moveId, orderedIds, parseTabOrder, tabOrderKey } from './tabOrder';

interface Props {
  apps: AppRecord[];
  activeId: string | null;
  userId: unknown;
  deviceId: string;
  onSelect(appId: string): void;
}

interface DragState {
  id: string;
  pointerId: number;
  startX: number;
  startY: number;
  dragging: boolean;
  before: string[];
  x: number;
}

function readOrder(key: string): string[] {
  try {
    return parseTabOrder(localStorage.getItem(key));
  } catch {
    return [];
  }
}

function saveOrder(key: string, ids: string[]): void {
  try {
    localStorage.setItem(key, JSON.stringify(ids));
  } catch {
    // the order only lasts this page then
  }
}

/** Installed apps as tabs; drag or Alt+arrows reorder them, and the order is kept per user and device. */
export function AppTabStrip({ apps, activeId, userId, deviceId, onSelect }: Props) {
  const key = tabOrderKey(userId, deviceId);
  const ids = useMemo(() => apps.map(appIdOf), [apps]);
  const [order, setOrder] = useState(() => orderedIds(ids, readOrder(key)));
  const strip = useRef<HTMLDivElement>(null);
  const drag = useRef<DragState | null>(null);
  const suppressClick = useRef(false);
  const frame = useRef(0);

  useEffect(() => setOrder(orderedIds(ids, readOrder(key))), [ids, key]);
  useEffect(() => () => cancelAnimationFrame(frame.current), []);

  const byId = new Map(apps.map((app) => [appIdOf(app), app]));

  const scrollLoop = () => {
    const state = drag.current;
    const element = strip.current;
    if (!state?.dragging || !element) return;
    const box = element.getBoundingClientRect();
    element.scrollLeft += edgeScroll(state.x, box.left, box.right);
    frame.current = requestAnimationFrame(scrollLoop);
  };

  const onPointerDown = (event: PointerEvent<HTMLButtonElement>, id: string) => {
    if (event.button !== 0) return;
    drag.current = { id, pointerId: event.pointerId, startX: event.clientX, startY: event.clientY, dragging: false, before: order, x: event.clientX };
  };

  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const state = drag.current;
    if (!state || state.pointerId !== event.pointerId) return;
    state.x = event.clientX;
    if (!state.dragging) {
      if (!isDrag(event.clientX - state.startX, event.clientY - state.startY)) return;
      state.dragging = true;
      // the strip holds the capture: reordering moves the tab's own element, which would lose it
      event.currentTarget.setPointerCapture(event.pointerId);
      frame.current = requestAnimationFrame(scrollLoop);
    }
    const under = document.elementsFromPoint(event.clientX, event.clientY).find((node) => (node as HTMLElement).dataset?.appTab);
    const overId = (under as HTMLElement | undefined)?.dataset.appTab;
    if (overId && overId !== state.id) setOrder((current) => moveId(current, state.id, current.indexOf(overId)));
  };

  const finish = (event: PointerEvent<HTMLDivElement>, keep: boolean) => {
    const state = drag.current;
    if (!state || state.pointerId !== event.pointerId) return;
    drag.current = null;
    cancelAnimationFrame(frame.current);
    if (!state.dragging) return;
    suppressClick.current = true;
    if (!keep) return setOrder(state.before);
    setOrder((current) => {
      if (current.join('\n') !== state.before.join('\n')) saveOrder(key, current);
      return current;
    });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>, id: string) => {
    if (!event.altKey || (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight')) return;
    event.preventDefault();
    const next = moveId(order, id, order.indexOf(id) + (event.key === 'ArrowLeft' ? -1 : 1));
    if (next === order) return;
    setOrder(next);
    saveOrder(key, next);
    requestAnimationFrame(() => strip.current?.querySelector<HTMLElement>(`[data-app-tab="${CSS.escape(id)}"]`)?.focus());
  };

  return (
    <div
      ref={strip}
      role="tablist"
      className="flex min-w-0 flex-1 gap-1 overflow-x-auto"
      data-testid="app-tabs"
      onPointerMove={onPointerMove}
      onPointerUp={(event) => finish(event, true)}
      onPointerCancel={(event) => finish(event, false)}
      onLostPointerCapture={(event) => finish(event, false)}
    >
      {order.map((id) => {
        const app = byId.get(id);
        if (!app) return null;
        const name = appName(app);
        return (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={id === activeId}
            data-app-tab={id}
            title={`${name} · 拖动调整顺序`}
            className={`shrink-0 touch-none select-none rounded-md px-3 py-1 text-sm ${id === activeId ? 'bg-primary/15 text-primary' : 'text-muted-foreground hover:bg-accent'}`}
            onPointerDown={(event) => onPointerDown(event, id)}
            onKeyDown={(event) => onKeyDown(event, id)}
            onClick={() => {
              if (suppressClick.current) {
                suppressClick.current = false;
                return;
              }
              onSelect(id);
            }}
          >
            {name}
          </button>
        );
      })}
    </div>
  );
}
