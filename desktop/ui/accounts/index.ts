export { SignInScreen } from './sign-in/SignInScreen';
export { DeviceSelectScreen } from './devices/DeviceSelectScreen';
export { DeviceManagerDialog } from './devices/DeviceManagerDialog';
export { TerminalDialog } from './terminal/TerminalDialog';
