// Places that the areas fill: sign-in, device selection and device management from the account
// screens; the AppLink host and the account-management dialog from the apps area, loaded lazily.
import { lazy, Suspense } from 'react';
import { useUiStore } from '../state';

export {
  SignInScreen as SignInSlot,
  DeviceSelectScreen as DeviceSelectionSlot,
  DeviceManagerDialog as DeviceManagerSlot,
} from '../../accounts';

const AppAreaServices = lazy(() => import('../../apps').then((area) => ({ default: area.AppAreaServices })));
const ConnectionsDialog = lazy(() => import('../../apps').then((area) => ({ default: area.ConnectionsDialog })));

export function AppLinkHostSlot() {
  return (
    <Suspense fallback={null}>
      <AppAreaServices />
    </Suspense>
  );
}

/** The shell's account-management dialog; other areas open it with `setConnectionsOpen(true)`. */
export function ConnectionsSlot() {
  const open = useUiStore((state) => state.connectionsOpen);
  if (!open) return null;
  return (
    <Suspense fallback={null}>
      <ConnectionsDialog />
    </Suspense>
  );
}
