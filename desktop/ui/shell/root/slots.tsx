// Places that the areas fill: sign-in, device selection and device management from the account
// screens; the AppLink host and the account-management dialog from the apps area. Sign-in is often
// the first screen, so it comes with the entry script; the others load when first drawn.
import { lazy, Suspense } from 'react';
import { useUiStore } from '../state';

export { SignInScreen as SignInSlot } from '../../accounts';

const accounts = () => import('../../accounts');
export const DeviceSelectionSlot = lazy(() => accounts().then((m) => ({ default: m.DeviceSelectScreen })));
export const DeviceManagerSlot = lazy(() => accounts().then((m) => ({ default: m.DeviceManagerDialog })));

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

const market = () => import('../../market');
const SkillManagerDialog = lazy(() => market().then((area) => ({ default: area.SkillManagerDialog })));
const CreateGroupDialog = lazy(() => market().then((area) => ({ default: area.CreateGroupDialog })));

/** The skill manager and group creation; areas open them with `setSkillManagerOpen` and `setCreateGroupOpen`. */
export function MarketDialogsSlot() {
  const skills = useUiStore((state) => state.skillManagerOpen);
  const group = useUiStore((state) => state.createGroupOpen);
  return (
    <Suspense fallback={null}>
      {skills && <SkillManagerDialog />}
      {group && <CreateGroupDialog />}
    </Suspense>
  );
}
