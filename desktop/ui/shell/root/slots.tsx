// Places that the account screens fill: sign-in, device selection, device management and the
// AppLink host. Sign-in is often the first screen, so it comes with the entry script; the others
// load when first drawn. Until it arrives the AppLink host renders nothing.
import { lazy } from 'react';

export { SignInScreen as SignInSlot } from '../../accounts';

const accounts = () => import('../../accounts');
export const DeviceSelectionSlot = lazy(() => accounts().then((m) => ({ default: m.DeviceSelectScreen })));
export const DeviceManagerSlot = lazy(() => accounts().then((m) => ({ default: m.DeviceManagerDialog })));

export function AppLinkHostSlot() {
  return null;
}
