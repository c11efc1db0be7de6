import { create } from 'zustand';
import { deviceRequest } from '../api/deviceRequest';
import { setRelayAuthLostHandler, setTokenRecoveryHandler } from '../api/auth';
import { accountOperations, type DeviceUser } from '../api/operations/account';
import {
  type CloudDevice,
  fetchCloudDevices,
  fetchCloudUserId,
  loginWithPassword,
  loginWithSms,
  registerAccount,
} from '../cloud/homeAccount';
import { bindWithCode, isAbortOrTimeout } from '../cloud/hub';
import { baseFromTypedAddress, cutTrailingSlash, originOf, relayBaseUrl } from '../device/baseUrl';
import { isReachable } from '../device/health';
import { noteDeviceUser } from './accountSwitch';
import { hubBase } from './buildSettings';
import { connection, hasStoredBase } from './connection';
import { reconnectLiveChannelIfStale } from './liveChannelPort';
import { chooseRoute, type RoutableDevice } from './routeChoice';
import { recoverTokens } from './tokenRecovery';
import {
  getDeviceToken,
  getHomeToken,
  getHubToken,
  setCloudToken,
  setDeviceToken,
  setHomeToken,
  setHubToken,
} from './tokens';

export type SessionStatus = 'loading' | 'anon' | 'binding' | 'authed';
export type NetworkMode = 'lan' | 'relay';

export interface CloudUser {
  id: number;
  username: string;
}

export interface SessionState {
  status: SessionStatus;
  user: DeviceUser | null;
  cloudUser: CloudUser | null;
  devices: CloudDevice[];
  /** Copy of the Home token from this page's sign-in. */
  homeToken: string;
  /** Set by SMS sign-in: the Home token stands in for the device password. */
  homeTokenStandsIn: boolean;

  bootstrap(): Promise<void>;
  loginDirect(phone: string, password: string): Promise<void>;
  smsLoginDirect(phone: string, code: string): Promise<void>;
  registerDirect(phone: string, password: string, code: string, registerCode: string): Promise<void>;
  connectDevice(device: RoutableDevice): Promise<void>;
  setNetworkMode(mode: NetworkMode): Promise<void>;
  connectByAddress(text: string): Promise<void>;
  refreshDevices(): Promise<CloudDevice[]>;
  bindDevice(code: string): Promise<void>;
  switchDevice(device: RoutableDevice): Promise<void>;
  backToCloudLogin(): void;
  relayAuthLost(): void;
  logout(): Promise<void>;
}

// Cloud credentials live only in this closure: never in the store (snapshots, devtools) or storage.
let credentials: { username: string; password: string } | null = null;

const BIND_LOOKUP_TRIES = 6;
const BIND_LOOKUP_GAP_MS = 500;
const FALLBACK_DEVICE_NAME = 'AI盒子';

export const UNCONFIRMED_ADDRESS_TEXT = '该地址不在云账号的设备列表中,请用密码登录后再按地址连接';

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const sameOrigin = (a: string, b: string) => originOf(a) !== '' && originOf(a) === originOf(b);
const hasRoute = (device: CloudDevice) => !!device.address || !!device.tunnel;

async function findCloudDevice(deviceId: string): Promise<CloudDevice | undefined> {
  const token = getHomeToken() || getHubToken();
  if (!token) return undefined;
  return (await fetchCloudDevices(token)).find((device) => device.device_id === deviceId);
}

const meWithoutRecovery = async () =>
  (await deviceRequest<{ user?: DeviceUser }>('GET', '/api/auth/me', { bare: true }))?.user as DeviceUser;

const clearedCloudFields = (): Partial<SessionState> => ({ cloudUser: null, devices: [], homeToken: '', homeTokenStandsIn: false });

export const useSessionStore = create<SessionState>()((set, get) => {
  // Any host on the LAN can answer a scan claiming to be this user's device. Cloud credentials go to
  // a LAN address only when the cloud account lists the device at that address.
  function withConfirmedAddress(device: RoutableDevice): RoutableDevice {
    const listed = get().devices.some((d) => d.device_id === device.device_id && sameOrigin(d.address, device.address ?? ''));
    return device.address && !listed ? { ...device, address: '' } : device;
  }

  async function deviceLogin(): Promise<DeviceUser> {
    const homeToken = getHomeToken();
    let user: DeviceUser | undefined;
    if (get().homeTokenStandsIn && homeToken) user = await accountOperations.loginWithHomeToken(homeToken);
    else if (!credentials) throw new Error('请先登录账号');
    else user = await accountOperations.login(credentials.username, credentials.password);
    // some devices answer a sign-in with the token alone: the user then comes from the device itself
    return user ?? meWithoutRecovery();
  }

  function enter(user: DeviceUser): void {
    set({ status: 'authed', user });
    reconnectLiveChannelIfStale();
  }

  /** After a relay route: one background try to reach the device on the LAN instead. */
  async function moveToLanInBackground(deviceId: string): Promise<void> {
    try {
      if (!connection.isRelay() || !getHubToken()) return;
      const device = await findCloudDevice(deviceId);
      if (!device?.address || !(await isReachable(device.address))) return;
      connection.setBase(cutTrailingSlash(device.address), false);
      reconnectLiveChannelIfStale();
    } catch {
      // background step
    }
  }

  async function completeSignIn(token: string, phone: string, password: string, standsIn: boolean): Promise<void> {
    let cloudUserId = 0;
    try {
      cloudUserId = await fetchCloudUserId(token);
    } catch {
      cloudUserId = 0;
    }
    credentials = { username: phone, password };
    set({ cloudUser: { id: cloudUserId, username: phone }, homeToken: token, homeTokenStandsIn: standsIn });
    setCloudToken(token);
    try {
      const devices = await fetchCloudDevices(token);
      set({ devices });
      const reachable = devices.filter(hasRoute);
      if (reachable.length === 1) {
        await get().connectDevice(reachable[0]);
        return;
      }
    } catch {
      // fall through to device selection
    }
    set({ status: 'binding' });
  }

  return {
    status: 'loading',
    user: null,
    cloudUser: null,
    devices: [],
    homeToken: '',
    homeTokenStandsIn: false,

    async bootstrap() {
      if (!getDeviceToken()) {
        set({ status: 'anon' });
        return;
      }
      const deviceId = connection.getDeviceId();
      if (deviceId && getHomeToken()) {
        try {
          const device = await findCloudDevice(deviceId);
          if (device) await chooseRoute(device);
        } catch {
          // keep the stored route
        }
      }
      if (hasStoredBase()) {
        try {
          enter(await accountOperations.me());
          return;
        } catch {
          setDeviceToken('');
        }
      }
      set({ status: 'anon' });
    },

    async loginDirect(phone, password) {
      const reply = await loginWithPassword(phone, password);
      await completeSignIn(reply?.token ?? '', phone, password, false);
    },

    async smsLoginDirect(phone, code) {
      const reply = await loginWithSms(phone, code);
      await completeSignIn(reply?.token ?? '', phone, '', true);
    },

    async registerDirect(phone, password, code, registerCode) {
      const registered = await registerAccount(phone, password, code, registerCode);
      const token = registered?.token || (await loginWithPassword(phone, password))?.token || '';
      await completeSignIn(token, phone, password, false);
    },

    async connectDevice(device) {
      if (!credentials) throw new Error('请先登录云账号');
      const route = await chooseRoute(withConfirmedAddress(device));
      if (!route) throw new Error('设备不在线(局域网不可达且无远程隧道)');
      enter(await deviceLogin());
      if (route === 'relay') void moveToLanInBackground(device.device_id);
    },

    async setNetworkMode(mode) {
      const deviceId = connection.getDeviceId();
      if (!deviceId) throw new Error('尚未连接设备,无法切换网络');
      let device: CloudDevice | undefined;
      try {
        device = await findCloudDevice(deviceId);
      } catch {
        device = undefined;
      }
      if (mode === 'lan') {
        if (!device?.address) throw new Error('未获取到设备的局域网地址,无法内网直连(设备可能离线或未上报地址)');
        if (!(await isReachable(device.address))) {
          throw new Error('内网不可达:当前网络与设备不在同一局域网,请改用外网中继');
        }
        connection.setBase(cutTrailingSlash(device.address), false);
      } else {
        if (device && !device.tunnel) throw new Error('设备当前无可用隧道,暂不能外网中继');
        connection.setBase(relayBaseUrl(hubBase(), deviceId), true);
      }
      connection.setDeviceId(deviceId);
      let user: DeviceUser;
      try {
        user = await meWithoutRecovery();
      } catch {
        user = await deviceLogin();
      }
      enter(user);
    },

    async connectByAddress(text) {
      const base = baseFromTypedAddress(text);
      // a typed address gets the Home token only when the cloud account knows a device there
      if (get().homeTokenStandsIn && getHomeToken()) {
        const devices = await fetchCloudDevices(getHomeToken()).catch(() => get().devices);
        if (!devices.some((device) => sameOrigin(device.address, base))) throw new Error(UNCONFIRMED_ADDRESS_TEXT);
      }
      connection.setBase(base, false);
      const user = await deviceLogin();
      const homeToken = getHomeToken();
      if (homeToken) {
        try {
          const devices = await fetchCloudDevices(homeToken);
          set({ devices });
          if (devices[0]) connection.setDeviceId(devices[0].device_id);
        } catch {
          // the address connection stands without a device id
        }
      }
      enter(user);
    },

    async refreshDevices() {
      const homeToken = getHomeToken();
      if (!homeToken) throw new Error('请先登录账号');
      const devices = await fetchCloudDevices(homeToken);
      set({ devices });
      return devices;
    },

    async bindDevice(code) {
      let bound;
      try {
        bound = await bindWithCode(code, getHubToken());
      } catch (error) {
        if (isAbortOrTimeout(error) && get().cloudUser) {
          const devices = await fetchCloudDevices(getHomeToken()).catch(() => get().devices);
          set({ devices });
          const box = devices.find((device) => device.name === FALLBACK_DEVICE_NAME && hasRoute(device));
          if (box) return get().connectDevice(box);
        }
        throw error;
      }
      let device: RoutableDevice | undefined;
      for (let attempt = 0; attempt < BIND_LOOKUP_TRIES && !device; attempt++) {
        if (attempt > 0) await sleep(BIND_LOOKUP_GAP_MS);
        device = await findCloudDevice(bound.device_id).catch(() => undefined);
      }
      device ??= { ...bound, tunnel: true };
      try {
        set({ devices: await fetchCloudDevices(getHomeToken()) });
      } catch {
        // keep the old list
      }
      await get().connectDevice({ ...device, tunnel: device.tunnel ?? true });
    },

    async switchDevice(device) {
      if (!credentials) throw new Error('登录态已过期,请重新登录云账号');
      setDeviceToken('');
      await get().connectDevice(device);
    },

    backToCloudLogin() {
      setHubToken('');
      credentials = null;
      set({ status: 'anon', ...clearedCloudFields() });
    },

    relayAuthLost() {
      if (get().status !== 'authed') return;
      get().backToCloudLogin();
    },

    async logout() {
      try {
        await accountOperations.logout();
      } catch {
        // the device token is removed either way
      }
      setDeviceToken('');
      connection.clear();
      setHubToken('');
      setHomeToken('');
      credentials = null;
      set({ status: 'anon', user: null, ...clearedCloudFields() });
    },
  };
});

useSessionStore.subscribe((state) => noteDeviceUser(state.user?.id));
setTokenRecoveryHandler(recoverTokens);
setRelayAuthLostHandler(() => useSessionStore.getState().relayAuthLost());

/** The live channel's re-resolve hook: choose the route again for the current device. */
export async function reResolveRoute(): Promise<void> {
  try {
    const deviceId = connection.getDeviceId();
    if (!getHubToken() || !deviceId) return;
    const device = await findCloudDevice(deviceId);
    if (device) await chooseRoute(device);
  } catch {
    // background step
  }
}

const SOCKET_RECOVERY_QUIET_MS = 30000;
let lastSocketRecovery = Number.NEGATIVE_INFINITY;

/** The live channel's close code 4401: recover once per 30 s, else give up the device session. */
export async function handleSocketAuthLost(): Promise<void> {
  if (Date.now() - lastSocketRecovery >= SOCKET_RECOVERY_QUIET_MS && (await recoverTokens())) {
    lastSocketRecovery = Date.now();
    return;
  }
  setDeviceToken('');
  useSessionStore.getState().relayAuthLost();
}
