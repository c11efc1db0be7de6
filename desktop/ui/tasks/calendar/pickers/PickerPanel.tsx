import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { todayText } from '../dates';
import { pickerPlace, type PanelPlace } from '../placement';
import { isSelectable, sundayGrid } from './pickerValues';

// What both pickers share: the floating panel and the Sunday-first month grid.

export function usePicker() {
  const [open, setOpen] = useState(false);
  const trigger = useRef<HTMLButtonElement | null>(null);
  const panel = useRef<HTMLDivElement | null>(null);
  useEffect(() => {
    if (!open) return;
    const outside = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!panel.current?.contains(target) && !trigger.current?.contains(target)) setOpen(false);
    };
    document.addEventListener('pointerdown', outside);
    return () => document.removeEventListener('pointerdown', outside);
  }, [open]);
  return { open, setOpen, trigger, panel };
}

interface PanelProps {
  trigger: React.RefObject<HTMLButtonElement | null>;
  panel: React.RefObject<HTMLDivElement | null>;
  withTime: boolean;
  portal: boolean;
  layer: number;
  children: ReactNode;
}

export function PickerPanel({ trigger, panel, withTime, portal, layer, children }: PanelProps) {
  const [place, setPlace] = useState<PanelPlace | null>(null);
  useLayoutEffect(() => {
    if (!portal) return;
    const update = () => {
      const box = trigger.current?.getBoundingClientRect();
      if (!box) return;
      const measured = panel.current?.offsetHeight || undefined;
      setPlace(pickerPlace(box, { width: window.innerWidth, height: window.innerHeight }, withTime, measured));
    };
    update();
    window.addEventListener('resize', update);
    window.addEventListener('scroll', update, true);
    return () => {
      window.removeEventListener('resize', update);
      window.removeEventListener('scroll', update, true);
    };
  }, [portal, trigger, panel, withTime]);
  const body = (
    <div
      ref={panel}
      role="dialog"
      className={`rounded-lg border border-border bg-popover p-3 text-popover-foreground shadow-lg ${portal ? 'fixed' : 'absolute left-0 top-full mt-1'}`}
      style={portal ? { left: place?.left ?? -9999, top: place?.top ?? -9999, width: place?.width, zIndex: layer } : { zIndex: layer }}
    >
      {children}
    </div>
  );
  return portal ? createPortal(body, document.body) : body;
}

const WEEK = ['日', '一', '二', '三', '四', '五', '六'];

interface GridProps {
  view: { year: number; month: number };
  onView(view: { year: number; month: number }): void;
  value: string;
  min?: string;
  max?: string;
  onPick(date: string): void;
}

export function MonthGrid({ view, onView, value, min, max, onPick }: GridProps) {
  const today = todayText();
  const shift = (by: number) => {
    const index = view.year * 12 + view.month - 1 + by;
    onView({ year: Math.floor(index / 12), month: (index % 12) + 1 });
  };
  const prefix = `${view.year}-${String(view.month).padStart(2, '0')}`;
  return (
    <div>
      <div className="mb-2 flex items-center justify-between text-sm">
        <button type="button" aria-label="上个月" title="上个月" onClick={() => shift(-1)}>
          ‹
        </button>
        <span>{`${view.year} 年 ${view.month} 月`}</span>
        <button type="button" aria-label="下个月" title="下个月" onClick={() => shift(1)}>
          ›
        </button>
      </div>
      <div className="grid grid-cols-7 gap-1 text-center text-xs">
        {WEEK.map((day) => (
          <span key={day} className="text-muted-foreground">
            {day}
          </span>
        ))}
        {sundayGrid(view.year, view.month).map((date) => (
          <button
            key={date}
            type="button"
            disabled={!isSelectable(date, min, max)}
            aria-label={date === today ? `${date}，今天` : date}
            aria-pressed={date === value}
            className={`rounded py-1 disabled:opacity-30 ${date.startsWith(prefix) ? '' : 'text-muted-foreground'} ${
              date === value ? 'bg-primary text-primary-foreground' : date === today ? 'border border-primary' : 'hover:bg-accent'
            }`}
            onClick={() => onPick(date)}
          >
            {Number(date.slice(8))}
          </button>
        ))}
      </div>
    </div>
  );
}

export const viewOf = (date: string) => ({ year: Number(date.slice(0, 4)), month: Number(date.slice(5, 7)) });
