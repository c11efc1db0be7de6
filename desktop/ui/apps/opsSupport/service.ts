import { invoke } from '@pollux/page';
import { isDesktop } from '../../shell/host';
import { connection } from '../../shell/session';
import { OpsSupportProxyService } from './OpsSupportProxyService';

/** The page's one proxy service; reconciled at start and on every device-base change. */
export const opsSupportProxy = new OpsSupportProxyService({
  invoke: (command, args) => invoke(command, args),
  isDesktop,
  isRelay: () => connection.isRelay(),
  currentBase: () => connection.getBase(),
});

let started = false;

export function startOpsSupportProxy(): void {
  if (started) return;
  started = true;
  void opsSupportProxy.reconcile(true);
  connection.subscribe(() => void opsSupportProxy.reconcile());
}
