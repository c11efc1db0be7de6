import { useEffect, useState } from 'react';
import { isDesktop } from '../../shell/host';
import { connection } from '../../shell/session';
import type { OpsFrameBase } from './frameBase';
import { opsSupportProxy } from './service';

/** The view's proxy state for the ops-support app; restarts with the app, the desktop flag or a reload. */
export function useOpsFrameBase(active: boolean, reload: number): OpsFrameBase | undefined {
  const [value, setValue] = useState<OpsFrameBase | undefined>(undefined);
  const desktop = isDesktop();
  useEffect(() => {
    setValue(undefined);
    if (!active) return;
    let ticket = 0;
    const read = () => {
      const mine = ++ticket;
      const base = connection.getBase();
      if (!desktop || connection.isRelay() || !base.startsWith('http://')) return setValue({ deviceBase: base, base: null });
      const cached = opsSupportProxy.cached(base);
      if (cached !== undefined) return setValue({ deviceBase: base, base: cached });
      setValue({ deviceBase: base, base: undefined });
      void opsSupportProxy.prepare(base).then((address) => {
        if (mine === ticket) setValue({ deviceBase: base, base: address });
      });
    };
    read();
    const unsubscribe = connection.subscribe(read);
    return () => {
      ticket += 1;
      unsubscribe();
    };
  }, [active, desktop, reload]);
  return value;
}
