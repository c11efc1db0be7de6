import { invoke } from './bridge';

export type Permission = 'granted' | 'denied' | 'default' | 'prompt' | 'prompt-with-rationale';

export interface NotificationOptions {
  title: string;
  body?: string;
  icon?: string;
}

export async function isPermissionGranted(): Promise<boolean> {
  return (await invoke<boolean | null>('plugin:notification|is_permission_granted')) === true;
}

export function requestPermission(): Promise<Permission> {
  return invoke<Permission>('plugin:notification|request_permission');
}

/** Shows a notification; fire and forget. */
export function sendNotification(options: NotificationOptions | string): void {
  const opts = typeof options === 'string' ? { title: options } : options;
  void invoke('plugin:notification|notify', { options: { ...opts } }).catch(() => {});
}
