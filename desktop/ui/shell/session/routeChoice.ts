import { cutTrailingSlash, relayBaseUrl } from '../device/baseUrl';
import { isReachable } from '../device/health';
import type { CloudDevice } from '../cloud/homeAccount';
import { hubBase } from './buildSettings';
import { connection } from './connection';

export type Route = 'lan' | 'relay';

export type RoutableDevice = Pick<CloudDevice, 'device_id'> & Partial<Pick<CloudDevice, 'address' | 'tunnel' | 'name'>>;

/** LAN when the address answers the health check, else the hub relay when the device has a tunnel. */
export async function chooseRoute(device: RoutableDevice): Promise<Route | null> {
  if (device.address && (await isReachable(device.address))) {
    connection.setBase(cutTrailingSlash(device.address), false);
    connection.setDeviceId(device.device_id);
    return 'lan';
  }
  if (device.tunnel) {
    connection.setBase(relayBaseUrl(hubBase(), device.device_id), true);
    connection.setDeviceId(device.device_id);
    return 'relay';
  }
  return null;
}
