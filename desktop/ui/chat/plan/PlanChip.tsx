// The docked plan: a header chip "计划 {done}/{total}" opening the card in a popover.
import { CheckCircle2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import type { PlanCard } from './buildCard';
import { PlanCardView } from './PlanCard';
import { POPOVER_TITLE, chipText, chipTitle } from './texts';

export function PlanChip({ card }: { card: PlanCard }) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => e.key === 'Escape' && setOpen(false);
    const onDown = (e: PointerEvent) => !box.current?.contains(e.target as Node) && setOpen(false);
    window.addEventListener('keydown', onKey);
    window.addEventListener('pointerdown', onDown);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('pointerdown', onDown);
    };
  }, [open]);
  const done = card.phase === 'done';
  return (
    <div ref={box} className="relative">
      <button type="button" data-testid="plan-chip" data-track="plan_menu" title={chipTitle(card.title)} onClick={() => setOpen(!open)} className="flex items-center gap-1 rounded-full border border-border px-2 py-0.5 text-xs">
        {done && <CheckCircle2 className="h-3 w-3 text-emerald-600" />}
        {chipText(card.doneCount, card.steps.length)}
      </button>
      {open && (
        <div role="dialog" aria-label={POPOVER_TITLE} className="absolute right-0 z-40 mt-1 w-[440px] max-w-[90vw] overflow-y-auto rounded-xl shadow-xl" style={{ maxHeight: '70vh' }}>
          <PlanCardView card={card} />
        </div>
      )}
    </div>
  );
}
