import { cutTrailingSlash } from '../../shell/device';
import type { LanDevice } from '../../shell/host';

export interface ListedDevice {
  device_id: string;
  name: string;
  address: string;
  tunnel?: boolean;
  online: boolean;
}

/** The device the page talks to: its address is the base, or the base is its relay URL. */
export function isCurrentDevice(device: Pick<ListedDevice, 'device_id' | 'address'>, base: string): boolean {
  if (device.address && cutTrailingSlash(device.address) === base) return true;
  return (
    !!device.device_id &&
    (base.endsWith(`/api/relay/${device.device_id}`) || base.endsWith(`/api/relay/${encodeURIComponent(device.device_id)}`))
  );
}

export const withoutScheme = (address: string) => address.replace(/^[a-z][a-z0-9+.-]*:\/\//i, '');

export const deviceLabel = (device: { name?: string; device_id: string }) => device.name || device.device_id;

export type LanMark = 'own' | 'taken' | 'free';

/** Bound to the signed-in cloud user, to somebody else, or to nobody. `bound`/`owner_id` are only hints. */
export function lanMark(device: LanDevice, cloudUserId: number | undefined): LanMark {
  if (!device.bound) return 'free';
  return cloudUserId && device.owner_id === cloudUserId ? 'own' : 'taken';
}

export const LAN_MARK_TEXT: Record<LanMark, string> = { own: '连接', taken: '已占用', free: '绑定' };

/** The device list of the device's `/api/devices`, as a list or inside `devices`. */
export function readDeviceList(reply: unknown): ListedDevice[] {
  const list = Array.isArray(reply) ? reply : (reply as { devices?: unknown } | null)?.devices;
  if (!Array.isArray(list)) return [];
  return list.map((raw: Record<string, unknown>) => ({
    device_id: String(raw?.device_id ?? ''),
    name: typeof raw?.name === 'string' ? raw.name : '',
    address: typeof raw?.address === 'string' ? raw.address : '',
    ...(typeof raw?.tunnel === 'boolean' ? { tunnel: raw.tunnel } : {}),
    online: raw?.online === true,
  }));
}
