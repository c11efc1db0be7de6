import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DEVICE, HUB, stubBuildSettings } from '../../shell/api/testing/env';
import { installFakeFetch, json } from '../../shell/api/testing/fakeFetch';
import { connection, setDeviceToken, setLiveChannelControl, useSessionStore } from '../../shell/session';
import { dialogs } from '../../shell/state';
import { DeviceManagerDialog } from './DeviceManagerDialog';
import { isCurrentDevice } from './deviceFacts';

let fake: ReturnType<typeof installFakeFetch>;
const originalSession = { ...useSessionStore.getState() };
const flush = () => act(async () => {});
const row = (name: string) => screen.getByText(name).closest('li')!;

const DEVICES = [
  { device_id: 'd1', name: '客厅', address: `${DEVICE}/`, tunnel: true, online: true },
  { device_id: 'd2', name: '', address: 'http://127.0.0.7:8080', tunnel: false, online: false },
];

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  connection.load();
  connection.setBase(DEVICE, false);
  connection.setDeviceId('d1');
  setDeviceToken('dev-tok');
  fake = installFakeFetch();
  setLiveChannelControl({ reconnect: vi.fn(), reconnectIfStale: vi.fn() });
  useSessionStore.setState({ ...originalSession, status: 'authed', cloudUser: { id: 42, username: '13800000000' } });
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('current device', () => {
  it.each([
    [{ device_id: 'd1', address: 'http://127.0.0.1:1/' }, 'http://127.0.0.1:1', true],
    [{ device_id: 'd1', address: '' }, `${HUB}/api/relay/d1`, true],
    [{ device_id: 'd1', address: 'http://127.0.0.2:1' }, `${HUB}/api/relay/d10`, false],
    [{ device_id: 'd2', address: 'http://127.0.0.1:1' }, 'http://127.0.0.1:2', false],
    [{ device_id: '', address: '' }, `${HUB}/api/relay/`, false],
  ])('%o with base %s: %s', (device, base, current) => {
    expect(isCurrentDevice(device, base)).toBe(current);
  });
});

describe('device management', () => {
  it('lists the devices with the current one, its network choice and reachability', async () => {
    fake.on('GET', '/api/devices', json(DEVICES));
    render(<DeviceManagerDialog open onOpenChange={() => {}} />);
    screen.getByText('云账号 13800000000');
    await flush();
    expect(within(row('客厅')).getByText('当前')).toBeTruthy();
    expect(row('客厅').textContent).toContain('127.0.0.1:18080/ 远程可达');
    expect(within(row('客厅')).getByRole('button', { name: '内网直连' }).getAttribute('aria-pressed')).toBe('true');
    expect(within(row('d2')).queryByText('当前')).toBeNull();
    expect(row('d2').textContent).toContain('离线');
    screen.getByText('本机已直连该设备,归属已绑定到当前账号。');
  });

  it('shows the relay address for the current device in relay mode', async () => {
    connection.setBase(`${HUB}/api/relay/d1`, true);
    fake.on('GET', '/api/devices', json({ devices: DEVICES }));
    render(<DeviceManagerDialog open onOpenChange={() => {}} />);
    await flush();
    expect(row('客厅').textContent).toContain('127.0.0.1:18082/api/relay/d1 中继');
    expect(within(row('客厅')).getByRole('button', { name: '外网中继' }).getAttribute('aria-pressed')).toBe('true');
  });

  it.each([
    [json([]), '暂无已绑定设备。'],
    [new Response('nope', { status: 500 }), '获取设备列表失败'],
  ])('an empty or failed list', async (reply, text) => {
    fake.on('GET', '/api/devices', reply);
    render(<DeviceManagerDialog open onOpenChange={() => {}} />);
    await flush();
    screen.getByText(text);
  });

  it('switches the network and shows a failure', async () => {
    fake.on('GET', '/api/devices', json(DEVICES));
    const setNetworkMode = vi.fn(async () => Promise.reject(new Error('设备当前无可用隧道,暂不能外网中继')));
    useSessionStore.setState({ setNetworkMode });
    render(<DeviceManagerDialog open onOpenChange={() => {}} />);
    await flush();
    fireEvent.click(screen.getByRole('button', { name: '外网中继' }));
    await flush();
    expect(setNetworkMode).toHaveBeenCalledWith('relay');
    expect(screen.getByRole('alert').textContent).toBe('设备当前无可用隧道,暂不能外网中继');
  });

  it('unbinds another device after confirmation and reloads the list', async () => {
    fake.on('GET', '/api/devices', json(DEVICES), json([DEVICES[0]]));
    fake.on('POST', '/api/devices/d2/unbind', json({ ok: true }));
    const confirm = vi.spyOn(dialogs, 'confirm').mockResolvedValue(true);
    render(<DeviceManagerDialog open onOpenChange={() => {}} />);
    await flush();
    fireEvent.click(within(row('d2')).getByRole('button', { name: '解绑' }));
    await flush();
    expect(confirm).toHaveBeenCalledWith('解绑「d2」?', {
      message: '解绑后该设备将从你的账号移除,需重新用绑定码绑定。',
      confirmLabel: '解绑',
      danger: true,
    });
    expect(fake.callsTo('/api/devices/d2/unbind')).toHaveLength(1);
    expect(screen.queryByText('d2')).toBeNull();
    expect(useSessionStore.getState().status).toBe('authed');
  });

  it('unbinding the device in use signs out', async () => {
    fake.on('GET', '/api/devices', json(DEVICES));
    fake.on('POST', '/api/devices/d1/unbind', json({ ok: true }));
    fake.on('POST', '/api/auth/logout', new Response(null, { status: 204 }));
    vi.spyOn(dialogs, 'confirm').mockResolvedValue(true);
    render(<DeviceManagerDialog open onOpenChange={() => {}} />);
    await flush();
    fireEvent.click(within(row('客厅')).getByRole('button', { name: '解绑' }));
    await flush();
    expect(fake.callsTo('/api/auth/logout')).toHaveLength(1);
    expect(useSessionStore.getState().status).toBe('anon');
    expect(connection.getBase()).toBe('');
  });

  it('does nothing when the unbind is not confirmed', async () => {
    fake.on('GET', '/api/devices', json(DEVICES));
    vi.spyOn(dialogs, 'confirm').mockResolvedValue(false);
    render(<DeviceManagerDialog open onOpenChange={() => {}} />);
    await flush();
    fireEvent.click(within(row('客厅')).getByRole('button', { name: '解绑' }));
    await flush();
    expect(fake.callsTo('/unbind')).toHaveLength(0);
  });
});
