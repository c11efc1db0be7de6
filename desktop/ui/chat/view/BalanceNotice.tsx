import { useState } from 'react';
import { isSwitchOn, useBrandStore } from '../../shell/session';
import { useUiStore } from '../../shell/state';
import { VIEW_TEXT } from './texts';

export function BalanceNotice({ details }: { details: string }) {
  const [open, setOpen] = useState(false);
  const recharge = useBrandStore((state) => isSwitchOn(state.brand.features, 'recharge'));
  return (
    <div className="my-2 rounded-md border border-amber-300 bg-amber-50 p-2 text-sm text-amber-900 dark:border-amber-700 dark:bg-amber-950 dark:text-amber-100" data-balance-notice="">
      <div className="flex items-center gap-3">
        <span>{VIEW_TEXT.balance}</span>
        {recharge && (
          <button type="button" className="underline" onClick={() => useUiStore.getState().openSettings('recharge')}>
            {VIEW_TEXT.recharge}
          </button>
        )}
        {details && (
          <button type="button" className="underline" aria-expanded={open} onClick={() => setOpen(!open)}>
            {VIEW_TEXT.details}
          </button>
        )}
      </div>
      {open && <pre className="mt-1 whitespace-pre-wrap break-words text-xs">{details}</pre>}
    </div>
  );
}
