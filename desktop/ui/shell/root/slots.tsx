// Places that the account screens fill: sign-in, device selection, device management and the
// AppLink host. Until it arrives the AppLink host renders nothing.

export {
  SignInScreen as SignInSlot,
  DeviceSelectScreen as DeviceSelectionSlot,
  DeviceManagerDialog as DeviceManagerSlot,
} from '../../accounts';

export function AppLinkHostSlot() {
  return null;
}
