import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { api } from '../api/api';
import { DEVICE, HOME, HUB, stubBuildSettings } from '../api/testing/env';
import { hanging, installFakeFetch, json } from '../api/testing/fakeFetch';
import { forgetDeviceUserForTests, onAccountSwitch } from './accountSwitch';
import { connection } from './connection';
import { refreshHomeTokenIfDue } from './homeTokenRefresh';
import { tokenExpirySeconds } from './jwt';
import { setLiveChannelControl } from './liveChannelPort';
import { UNCONFIRMED_ADDRESS_TEXT, handleSocketAuthLost, reResolveRoute, useSessionStore } from './sessionStore';
import { recoverTokens } from './tokenRecovery';

const LAN_DEVICE = { device_id: 'd1', name: '客厅', address: DEVICE, tunnel: true, online: true };
const live = { reconnect: vi.fn(), reconnectIfStale: vi.fn() };
let fake: ReturnType<typeof installFakeFetch>;

const store = () => useSessionStore.getState();
const stored = (key: string) => localStorage.getItem(key);

function jwt(expSeconds: number): string {
  const part = btoa(JSON.stringify({ exp: expSeconds, sub: '???' })).replace(/=+$/, '').replace(/\+/g, '-').replace(/\//g, '_');
  return `h.${part}.s`;
}

function homeRoutes(devices: unknown[] = [LAN_DEVICE]) {
  fake.on('POST', `${HOME}/api/v1/auth/login/password`, json({ code: 0, data: { token: 'home-1' } }));
  fake.on('POST', `${HOME}/api/v1/auth/login/sms`, json({ code: 0, data: { token: 'home-sms' } }));
  fake.on('GET', `${HOME}/api/v1/user/detail`, json({ code: 0, data: { user: { id: 42 } } }));
  fake.on('GET', `${HOME}/api/v1/device/my`, json({ code: 0, data: devices }));
}

function deviceRoutes() {
  fake.on('GET', '/healthz', new Response(null, { status: 200 }));
  fake.on('POST', '/api/auth/login/home-token', json({ token: 'dev-home', user: { id: 7, username: 'u' } }));
  fake.on('POST', '/api/auth/login', json({ token: 'dev-pass', user: { id: 7, username: 'u' } }));
  fake.on('GET', '/api/auth/me', json({ user: { id: 7, username: 'u' } }));
  fake.on('POST', '/api/auth/logout', new Response(null, { status: 204 }));
}

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  connection.load();
  fake = installFakeFetch();
  live.reconnect.mockReset();
  live.reconnectIfStale.mockReset();
  setLiveChannelControl(live);
  store().backToCloudLogin();
  useSessionStore.setState({ status: 'loading', user: null });
  forgetDeviceUserForTests();
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('connection', () => {
  it('stores the base without trailing "/", derives the socket and notifies at once', () => {
    const heard: string[] = [];
    const stop = connection.subscribe(() => heard.push(connection.getBase()));
    connection.setBase('https://hub.example/api/relay/d9/', true);
    expect(heard).toEqual(['https://hub.example/api/relay/d9']);
    expect([stored('device.apiBase'), stored('device.relay')]).toEqual(['https://hub.example/api/relay/d9', '1']);
    expect(connection.getSocketUrl()).toBe('wss://hub.example/api/relay/d9/ws');
    expect(connection.getDeviceId()).toBe('d9');
    connection.setBase('http://10.0.0.2:8080', false);
    expect(stored('device.relay')).toBeNull();
    connection.setDeviceId('d1');
    expect(connection.getDeviceId()).toBe('d1');
    connection.clear();
    expect([connection.getBase(), connection.getSocketUrl(), stored('device.apiBase'), stored('device.id')]).toEqual(['', '', null, null]);
    expect(heard).toHaveLength(4);
    stop();
  });

  it('uses the development base and the socket override only while no base is stored', () => {
    vi.stubEnv('VITE_QM_LIVE_SOCKET_OVERRIDE', 'ws://127.0.0.1:9999/ws');
    connection.load();
    expect([connection.getBase(), connection.getSocketUrl()]).toEqual([DEVICE, 'ws://127.0.0.1:9999/ws']);
    localStorage.setItem('device.apiBase', 'http://10.0.0.3:8080');
    connection.load();
    expect(connection.getSocketUrl()).toBe('ws://10.0.0.3:8080/ws');
  });

  it('counts a base under the hub as relay for media and frames', () => {
    connection.setBase(`${HUB}/x`, false);
    expect([connection.isRelay(), connection.isWiderRelay()]).toEqual([false, true]);
  });

  it('reads storage failures as absent', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(connection.isRelay()).toBe(false);
    vi.restoreAllMocks();
  });
});

describe('sign-in completion', () => {
  it('password sign-in with one reachable device ends authed over the LAN', async () => {
    homeRoutes();
    deviceRoutes();
    await store().loginDirect('13800000000', 'secret');
    expect(store()).toMatchObject({ status: 'authed', user: { id: 7 }, cloudUser: { id: 42, username: '13800000000' } });
    expect([stored('home.token'), stored('mc.token'), stored('agent.token')]).toEqual(['home-1', 'home-1', 'dev-pass']);
    expect([stored('device.apiBase'), stored('device.relay'), stored('device.id')]).toEqual([DEVICE, null, 'd1']);
    expect(fake.callsTo('/api/auth/login')[0].body).toEqual({ username: '13800000000', password: 'secret' });
    expect(live.reconnectIfStale).toHaveBeenCalled();
    expect(JSON.stringify(store())).not.toContain('secret');
  });

  it('SMS sign-in logs in to the device with the Home token, never a password', async () => {
    homeRoutes();
    deviceRoutes();
    await store().smsLoginDirect('13800000000', '123456');
    expect(store().status).toBe('authed');
    expect(fake.callsTo('/api/auth/login/home-token').map((c) => c.body)).toEqual([{ token: 'home-sms' }]);
    expect(fake.calls.some((c) => c.url.endsWith('/api/auth/login'))).toBe(false);
  });

  it.each([
    ['several devices', [LAN_DEVICE, { ...LAN_DEVICE, device_id: 'd2' }]],
    ['no device', []],
    ['a device without any route', [{ device_id: 'd3', name: 'x', address: '', tunnel: false, online: false }]],
  ])('%s goes to device selection', async (_name, devices) => {
    homeRoutes(devices);
    deviceRoutes();
    await store().loginDirect('p', 'pw');
    expect(store().status).toBe('binding');
    expect(store().devices).toEqual(devices);
  });

  it.each([
    ['password', '/api/auth/login', (s: ReturnType<typeof store>) => s.loginDirect('13800000000', 'secret')],
    ['SMS', '/api/auth/login/home-token', (s: ReturnType<typeof store>) => s.smsLoginDirect('13800000000', '123456')],
  ])('a %s sign-in whose device reply has no user loads the user from /api/auth/me', async (_, route, signIn) => {
    homeRoutes();
    deviceRoutes();
    fake.on('POST', route, json({ token: 'dev-bare' }));
    await signIn(store());
    expect(store()).toMatchObject({ status: 'authed', user: { id: 7, username: 'u' } });
    const me = fake.callsTo('/api/auth/me');
    expect(me).toHaveLength(1);
    expect(me[0].headers.authorization).toBe('Bearer dev-bare');
  });

  it('after SMS sign-in a typed address gets the Home token only when the cloud lists it', async () => {
    homeRoutes([]);
    deviceRoutes();
    await store().smsLoginDirect('138', '123456');
    await expect(store().connectByAddress('10.9.9.9:8080')).rejects.toThrow(UNCONFIRMED_ADDRESS_TEXT);
    expect(fake.callsTo('/api/auth/login')).toHaveLength(0);
    homeRoutes([LAN_DEVICE]);
    await store().connectByAddress('127.0.0.1:18080/');
    expect(store().status).toBe('authed');
  });

  it('a failing user detail gives cloud user id 0', async () => {
    homeRoutes([]);
    fake.on('GET', `${HOME}/api/v1/user/detail`, json({ code: 401, msg: 'expired' }));
    await store().loginDirect('p', 'pw');
    expect(store().cloudUser).toEqual({ id: 0, username: 'p' });
  });

  it('takes the relay when health is slower than 2.5 s, then moves to the LAN in the background', async () => {
    vi.useFakeTimers();
    homeRoutes();
    deviceRoutes();
    fake.on('GET', '/healthz', hanging, new Response(null, { status: 200 }));
    const done = store().loginDirect('p', 'pw');
    await vi.advanceTimersByTimeAsync(2500);
    await done;
    expect(fake.callsTo('/api/auth/login')[0].url).toBe(`${HUB}/api/relay/d1/api/auth/login`);
    expect(fake.callsTo('/api/auth/login')[0].headers['x-mc-token']).toBe('home-1');
    await vi.advanceTimersByTimeAsync(0);
    expect([connection.getBase(), connection.isRelay()]).toEqual([DEVICE, false]);
  });
});

describe('bootstrap', () => {
  it.each([
    ['no device token', {}, 'anon'],
    ['a working stored session', { 'agent.token': 'dev', 'device.apiBase': DEVICE }, 'authed'],
    ['a token without a stored base', { 'agent.token': 'dev' }, 'anon'],
  ])('%s → %s', async (_name, keys, status) => {
    for (const [key, value] of Object.entries(keys)) localStorage.setItem(key, value);
    connection.load();
    deviceRoutes();
    await store().bootstrap();
    expect(store().status).toBe(status);
  });

  it('a refused stored token ends anon, removes the token and keeps the base', async () => {
    localStorage.setItem('agent.token', 'dev');
    localStorage.setItem('device.apiBase', DEVICE);
    connection.load();
    fake.on('GET', '/api/auth/me', json({ error: { message: 'unauthorized' } }, 401));
    await store().bootstrap();
    expect(store().status).toBe('anon');
    expect([stored('agent.token'), stored('device.apiBase')]).toEqual([null, DEVICE]);
  });

  it('chooses the route again when the device id and a Home token are known', async () => {
    for (const [k, v] of Object.entries({ 'agent.token': 'dev', 'home.token': 'h', 'device.id': 'd1', 'device.apiBase': `${HUB}/api/relay/d1`, 'device.relay': '1' })) {
      localStorage.setItem(k, v);
    }
    connection.load();
    homeRoutes();
    deviceRoutes();
    await store().bootstrap();
    expect(store().status).toBe('authed');
    expect([connection.getBase(), connection.isRelay()]).toEqual([DEVICE, false]);
  });
});

describe('device operations', () => {
  beforeEach(async () => {
    homeRoutes([]);
    deviceRoutes();
    await store().loginDirect('p', 'pw');
    useSessionStore.setState({ devices: [LAN_DEVICE] });
  });

  it.each([
    ['with a tunnel goes through the relay', { ...LAN_DEVICE, device_id: 'spoof' }, `${HUB}/api/relay/spoof`],
    ['listed at another address goes through the relay', { ...LAN_DEVICE, address: 'http://127.0.0.9:8080' }, `${HUB}/api/relay/d1`],
  ])('a LAN answer the cloud does not confirm %s', async (_name, device, base) => {
    await store().connectDevice(device);
    expect(connection.getBase()).toBe(base);
    expect(fake.callsTo('/api/auth/login').every((call) => call.url.startsWith(HUB))).toBe(true);
  });

  it('a LAN answer the cloud does not confirm and without a tunnel gets no credentials', async () => {
    await expect(store().connectDevice({ ...LAN_DEVICE, device_id: 'spoof', tunnel: false })).rejects.toThrow(
      '设备不在线(局域网不可达且无远程隧道)',
    );
    expect(fake.callsTo('/api/auth/login')).toHaveLength(0);
  });

  it('connectByAddress adds the scheme, cuts "/" and stores the first listed device', async () => {
    homeRoutes([{ ...LAN_DEVICE, device_id: 'first' }, LAN_DEVICE]);
    await store().connectByAddress(' 127.0.0.1:18080// ');
    expect([stored('device.apiBase'), stored('device.id'), store().status]).toEqual([DEVICE, 'first', 'authed']);
  });

  it('connectDevice without a route fails with its text', async () => {
    fake.on('GET', '/healthz', new Response(null, { status: 500 }));
    await expect(store().connectDevice({ device_id: 'd', address: DEVICE, tunnel: false })).rejects.toThrow(
      '设备不在线(局域网不可达且无远程隧道)',
    );
  });

  it.each([
    ['no device', null, 'lan', [], '尚未连接设备,无法切换网络'],
    ['no address', 'd1', 'lan', [{ ...LAN_DEVICE, address: '' }], '未获取到设备的局域网地址,无法内网直连(设备可能离线或未上报地址)'],
    ['unreachable', 'd1', 'lan', [LAN_DEVICE], '内网不可达:当前网络与设备不在同一局域网,请改用外网中继'],
    ['no tunnel', 'd1', 'relay', [{ ...LAN_DEVICE, tunnel: false }], '设备当前无可用隧道,暂不能外网中继'],
  ] as const)('setNetworkMode fails: %s', async (_name, id, mode, devices, message) => {
    if (id) localStorage.setItem('device.id', id);
    else localStorage.removeItem('device.id');
    homeRoutes([...devices]);
    fake.on('GET', '/healthz', new Response(null, { status: 503 }));
    await expect(store().setNetworkMode(mode)).rejects.toThrow(message);
  });

  it('setNetworkMode relay logs in again when the session is refused there', async () => {
    localStorage.setItem('device.id', 'd1');
    homeRoutes([LAN_DEVICE]);
    fake.on('GET', '/api/auth/me', json({ error: 'token 无效' }, 401));
    await store().setNetworkMode('relay');
    expect([connection.getBase(), connection.isRelay(), store().status]).toEqual([`${HUB}/api/relay/d1`, true, 'authed']);
    expect(fake.callsTo(`${HUB}/api/relay/d1/api/auth/login`)).toHaveLength(1);
  });

  it('refreshDevices needs a Home token', async () => {
    localStorage.removeItem('home.token');
    await expect(store().refreshDevices()).rejects.toThrow('请先登录账号');
  });

  it('bindDevice polls the cloud list six times and falls back to the reply with a tunnel', async () => {
    vi.useFakeTimers();
    fake.on('POST', `${HUB}/api/bind`, json({ device_id: 'new', address: '', name: '新盒子' }));
    const done = store().bindDevice('AB12CD34');
    await vi.advanceTimersByTimeAsync(5 * 500);
    await done;
    expect(fake.callsTo(`${HUB}/api/bind`)[0]).toMatchObject({ body: { bind_code: 'AB12CD34' }, headers: { authorization: 'Bearer home-1' } });
    // sign-in, six lookups, the reload, then the background LAN move after the relay route
    expect(fake.callsTo('/api/v1/device/my').length).toBe(1 + 6 + 1 + 1);
    expect([connection.getBase(), store().status]).toEqual([`${HUB}/api/relay/new`, 'authed']);
  });

  it('bindDevice after a 15 s time-out connects the account device named AI盒子', async () => {
    vi.useFakeTimers();
    fake.on('POST', `${HUB}/api/bind`, hanging);
    homeRoutes([{ ...LAN_DEVICE, device_id: 'x', name: '别的' }, { ...LAN_DEVICE, device_id: 'box', name: 'AI盒子' }]);
    const done = store().bindDevice('AB12CD34');
    await vi.advanceTimersByTimeAsync(15000);
    await done;
    expect([stored('device.id'), store().status]).toEqual(['box', 'authed']);
  });

  it('bindDevice after a time-out without such a device fails with the time-out', async () => {
    vi.useFakeTimers();
    fake.on('POST', `${HUB}/api/bind`, hanging);
    fake.on('GET', `${HOME}/api/v1/device/my`, json({}, 500));
    const done = store().bindDevice('AB12CD34').catch((e: Error) => e.name);
    await vi.advanceTimersByTimeAsync(15000);
    expect(await done).toBe('TimeoutError');
  });

  it('bindDevice passes other hub failures through', async () => {
    fake.on('POST', `${HUB}/api/bind`, json({ error: '绑定码无效' }, 400, 'Bad Request'));
    await expect(store().bindDevice('ZZZZZZZZ')).rejects.toThrow('绑定码无效');
  });

  it('relayAuthLost acts only while authed and keeps the Home token and the connection', async () => {
    await store().connectDevice(LAN_DEVICE);
    store().relayAuthLost();
    expect(store()).toMatchObject({ status: 'anon', cloudUser: null, devices: [], homeToken: '' });
    expect([stored('mc.token'), stored('home.token'), stored('device.apiBase')]).toEqual([null, 'home-1', DEVICE]);
    useSessionStore.setState({ status: 'binding' });
    store().relayAuthLost();
    expect(store().status).toBe('binding');
    await expect(store().switchDevice(LAN_DEVICE)).rejects.toThrow('登录态已过期,请重新登录云账号');
  });

  it('logout clears everything even when the device refuses', async () => {
    await store().connectDevice(LAN_DEVICE);
    fake.on('POST', '/api/auth/logout', json({}, 500));
    await store().logout();
    expect(store()).toMatchObject({ status: 'anon', user: null, cloudUser: null });
    for (const key of ['agent.token', 'mc.token', 'home.token', 'device.apiBase', 'device.id']) expect(stored(key)).toBeNull();
  });

  it('tells account-switch listeners once per new device user', async () => {
    const heard: string[] = [];
    const stop = onAccountSwitch((id) => heard.push(id));
    await store().connectDevice(LAN_DEVICE);
    await store().connectDevice(LAN_DEVICE);
    fake.on('POST', '/api/auth/login', json({ token: 't', user: { id: 8 } }));
    await store().connectDevice(LAN_DEVICE);
    expect(heard).toEqual(['7', '8']);
    stop();
  });
});

describe('token recovery', () => {
  beforeEach(() => {
    localStorage.setItem('device.apiBase', DEVICE);
    localStorage.setItem('agent.token', 'old');
    localStorage.setItem('home.token', 'home-old');
    connection.load();
  });

  it('runs once for concurrent refused calls and resends each', async () => {
    fake.on('GET', `${HOME}/api/v1/auth/refresh`, json({ code: 0, data: { token: 'home-new' } }));
    fake.on('POST', '/api/auth/login/home-token', json({ token: 'fresh', user: { id: 7 } }));
    const answer = (call: { headers: Record<string, string> }) =>
      call.headers.authorization === 'Bearer fresh' ? json([1]) : json({ error: 'expired' }, 401);
    fake.on('GET', '/api/agents', answer);
    fake.on('GET', '/api/stats', answer);
    expect(await Promise.all([api.listAgents(), api.getStats()])).toEqual([[1], [1]]);
    expect(fake.callsTo('/api/v1/auth/refresh')).toHaveLength(1);
    expect(fake.callsTo('/api/auth/login/home-token').map((c) => c.body)).toEqual([{ token: 'home-new' }]);
    expect([stored('home.token'), stored('mc.token'), stored('agent.token')]).toEqual(['home-new', 'home-new', 'fresh']);
    expect(live.reconnect).toHaveBeenCalledTimes(1);
  });

  it('keeps the old Home token when refresh fails and gives false when the device refuses', async () => {
    fake.on('GET', `${HOME}/api/v1/auth/refresh`, json({ code: 5, msg: 'no' }));
    fake.on('POST', '/api/auth/login/home-token', json({ error: 'expired' }, 401));
    expect(await recoverTokens()).toBe(false);
    expect(fake.callsTo('/api/auth/login/home-token')[0].body).toEqual({ token: 'home-old' });
  });

  it('gives false without a Home token', async () => {
    localStorage.removeItem('home.token');
    expect(await recoverTokens()).toBe(false);
    expect(fake.calls).toHaveLength(0);
  });

  it('socket 4401: recovers, but a second loss within 30 s gives up the session', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-12-17T10:00:00Z'));
    fake.on('GET', `${HOME}/api/v1/auth/refresh`, json({ code: 0, data: {} }));
    fake.on('POST', '/api/auth/login/home-token', json({ token: 'fresh' }));
    useSessionStore.setState({ status: 'authed' });
    await handleSocketAuthLost();
    expect([store().status, stored('agent.token')]).toEqual(['authed', 'fresh']);
    vi.setSystemTime(new Date('2026-12-17T10:00:10Z'));
    await handleSocketAuthLost();
    expect([store().status, stored('agent.token')]).toEqual(['anon', null]);
    expect(fake.callsTo('/api/auth/login/home-token')).toHaveLength(1);
  });
});

describe('Home token refresh and re-resolve', () => {
  const now = Date.parse('2026-12-17T00:00:00Z');

  it('reads the expiry from a base64url token part without padding', () => {
    expect(tokenExpirySeconds(jwt(1800000000))).toBe(1800000000);
    expect(tokenExpirySeconds('not-a-jwt')).toBeNull();
    expect(tokenExpirySeconds('a.!!!.b')).toBeNull();
  });

  it.each([
    ['4 days left', 4, 1],
    ['6 days left', 6, 0],
  ])('%s → %d refresh', async (_name, days, calls) => {
    localStorage.setItem('home.token', jwt(now / 1000 + days * 86400));
    fake.on('GET', `${HOME}/api/v1/auth/refresh`, json({ code: 0, data: { token: 'renewed' } }));
    await refreshHomeTokenIfDue(now);
    expect(fake.callsTo('/api/v1/auth/refresh')).toHaveLength(calls);
    if (calls) expect([stored('home.token'), stored('mc.token')]).toEqual(['renewed', 'renewed']);
  });

  it('re-resolves the route with a hub token and a device id, swallowing failures', async () => {
    localStorage.setItem('mc.token', 'hub');
    localStorage.setItem('home.token', 'hub');
    localStorage.setItem('device.id', 'd1');
    homeRoutes([{ ...LAN_DEVICE, address: '' }]);
    await reResolveRoute();
    expect([connection.getBase(), connection.isRelay()]).toEqual([`${HUB}/api/relay/d1`, true]);
    fake.on('GET', `${HOME}/api/v1/device/my`, json({}, 500));
    await expect(reResolveRoute()).resolves.toBeUndefined();
  });
});
