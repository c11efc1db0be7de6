// Runs first of all start-up code: a channel key in the page address is taken out of it before
// usage events, error reports or anything else can read `location`. The canvas area applies it.
import { stripAddressImport, type AddressImport } from '../../canvas/ai/addressImport';

let pending: AddressImport | null = null;

function takeFromAddress(): void {
  if (typeof window === 'undefined') return;
  const { found, address } = stripAddressImport(window.location.href);
  if (!found) return;
  pending = found;
  window.history.replaceState(window.history.state, '', address);
}

takeFromAddress();

/** The imported base URL and key, handed out once. */
export function takeAddressImport(): AddressImport | null {
  const found = pending;
  pending = null;
  return found;
}
