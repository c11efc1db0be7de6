export { SignInScreen } from './sign-in/SignInScreen';
export { DeviceSelectScreen } from './devices/DeviceSelectScreen';
export { DeviceManagerDialog } from './devices/DeviceManagerDialog';
export { TerminalDialog } from './terminal/TerminalDialog';

// The work-plan tab frames an app; it loads on first use, outside the main chunk.
export const loadWorkPlanScreen = () => import('./workplan/WorkPlanScreen');
