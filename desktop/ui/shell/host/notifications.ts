import { isDesktop } from './hostCommand';

async function notifyInHost(title: string, body: string): Promise<void> {
  const notification = await import('@pollux/page/notification');
  let granted = await notification.isPermissionGranted();
  if (!granted) granted = (await notification.requestPermission()) === 'granted';
  if (granted) notification.sendNotification({ title, body });
}

async function notifyInBrowser(title: string, body: string): Promise<void> {
  if (typeof Notification === 'undefined') return;
  let permission = Notification.permission;
  if (permission === 'default') permission = await Notification.requestPermission();
  if (permission === 'granted') new Notification(title, { body });
}

/** Shows a desktop notification when permitted, asking once when undecided. Never fails. */
export async function showDesktopNotification(title: string, body: string): Promise<void> {
  try {
    await (isDesktop() ? notifyInHost(title, body) : notifyInBrowser(title, body));
  } catch {
    // notifications are best effort
  }
}
