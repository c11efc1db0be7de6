import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DEVICE, HOME, HUB, stubBuildSettings } from '../../shell/api/testing/env';
import { installFakeFetch, json } from '../../shell/api/testing/fakeFetch';
import { connection, setLiveChannelControl, useSessionStore } from '../../shell/session';
import { DeviceSelectScreen } from './DeviceSelectScreen';

let fake: ReturnType<typeof installFakeFetch>;
const session = () => useSessionStore.getState();
const originalSession = { ...useSessionStore.getState() };
const flush = () => act(async () => {});
const button = (name: string | RegExp) => screen.getByRole('button', { name });

const LAN = [
  { device_id: 'own', name: '书房', address: 'http://127.0.0.9:8080', bound: true, owner_id: 42, bind_code: '' },
  { device_id: 'other', name: '别人的', address: 'http://127.0.0.10:8080', bound: true, owner_id: 7, bind_code: '' },
  { device_id: 'free', name: '', address: 'http://127.0.0.11:8080', bound: false, owner_id: 0, bind_code: 'ab12cd' },
  { device_id: 'nocode', name: '无码', address: 'http://127.0.0.12:8080', bound: false, owner_id: 0, bind_code: '' },
];

function installHost(lan: unknown[]) {
  window.__POLLUX_BRIDGE__ = {
    invoke: vi.fn(async (command: string) => {
      if (command === 'discover_lan_devices') return lan;
      throw `Command ${command} not allowed by ACL`;
    }),
    transformCallback: vi.fn(),
    unregisterCallback: vi.fn(),
    runCallback: vi.fn(),
    metadata: { windowLabel: 'main', webviewLabel: 'main' },
  };
}

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  connection.load();
  fake = installFakeFetch();
  setLiveChannelControl({ reconnect: vi.fn(), reconnectIfStale: vi.fn() });
  useSessionStore.setState({ ...originalSession, status: 'binding', cloudUser: { id: 42, username: '13800000000' }, devices: [] });
});

afterEach(() => {
  cleanup();
  delete window.__POLLUX_BRIDGE__;
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('device selection', () => {
  it('names the cloud account and shows no LAN list outside the desktop host', () => {
    render(<DeviceSelectScreen />);
    screen.getByText('云账号 13800000000 · 连接或绑定你的设备');
    expect(screen.queryByText('局域网设备')).toBeNull();
  });

  it('marks LAN devices by owner and acts on each as its mark says', async () => {
    installHost(LAN);
    const connectDevice = vi.fn(async () => {});
    const bindDevice = vi.fn(async () => Promise.reject(new Error('')));
    useSessionStore.setState({ connectDevice, bindDevice });
    render(<DeviceSelectScreen />);
    await flush();
    const row = (text: string) => screen.getByText(text).closest('button')!;
    expect(row('书房').textContent).toContain('连接');
    expect(row('别人的').textContent).toContain('已占用');
    expect(row('别人的')).toHaveProperty('disabled', true);
    expect(row('free').textContent).toContain('绑定');
    expect(row('free').textContent).toContain('127.0.0.11:8080');

    fireEvent.click(row('书房'));
    await flush();
    expect(connectDevice).toHaveBeenCalledWith({ device_id: 'own', address: 'http://127.0.0.9:8080', name: '书房', tunnel: true });

    fireEvent.click(row('free'));
    await flush();
    expect(bindDevice).toHaveBeenCalledWith('AB12CD');
    expect(screen.getByRole('alert').textContent).toBe('操作失败');

    fireEvent.click(row('无码'));
    await flush();
    expect(screen.getByRole('alert').textContent).toBe('该设备未提供绑定码');
  });

  it('says when the scan found nothing', async () => {
    installHost([]);
    render(<DeviceSelectScreen />);
    await flush();
    screen.getByText('未发现局域网设备,可在下方手动输入绑定码');
  });

  it('sends the cloud password to a LAN answer only when the cloud list names the device at that address', async () => {
    fake.on('POST', '/api/v1/auth/login/password', json({ code: 0, data: { token: 'home-1' } }));
    fake.on('GET', '/api/v1/user/detail', json({ code: 0, data: { user: { id: 42 } } }));
    fake.on('GET', '/api/v1/device/my', json({ code: 0, data: [{ device_id: 'own', name: '书房', address: '', tunnel: true, online: true }, { device_id: 'x', name: 'x', address: '', tunnel: true, online: false }] }));
    fake.on('POST', '/api/auth/login', json({ token: 'dev-1', user: { id: 7 } }));
    fake.on('GET', '/healthz', new Response(null, { status: 200 }));
    await session().loginDirect('13800000000', 'secret');
    expect(session().status).toBe('binding');
    installHost(LAN);
    render(<DeviceSelectScreen />);
    await flush();
    fireEvent.click(screen.getByText('127.0.0.9:8080').closest('button')!);
    await flush();
    expect(session().status).toBe('authed');
    expect(fake.calls.some((call) => call.url.includes('127.0.0.9'))).toBe(false);
    expect(fake.callsTo('/api/auth/login')[0].url).toBe(`${HUB}/api/relay/own/api/auth/login`);
  });

  it('upper-cases the bind code, keeps 8 characters and sends it trimmed; every button waits for the bind', async () => {
    let finish: () => void = () => {};
    const bindDevice = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    useSessionStore.setState({ bindDevice, devices: [{ device_id: 'd1', name: '盒子', address: DEVICE, tunnel: true, online: true }] });
    render(<DeviceSelectScreen />);
    const field = screen.getByPlaceholderText('输入绑定码') as HTMLInputElement;
    fireEvent.change(field, { target: { value: 'ab12cd34x' } });
    expect(field.value).toBe('AB12CD34');
    fireEvent.change(field, { target: { value: ' ab12c ' } });
    fireEvent.click(button('绑定设备'));
    await flush();
    expect(bindDevice).toHaveBeenCalledWith('AB12C');
    expect(button('绑定中…')).toHaveProperty('disabled', true);
    expect(screen.getAllByRole('button').every((each) => (each as HTMLButtonElement).disabled)).toBe(true);
    await act(async () => finish());
    expect(button('绑定设备')).toHaveProperty('disabled', false);
  });

  it.each([
    ['403 绑定码无效或已过期', '绑定码无效或已过期'],
    ['', '绑定失败'],
  ])('a failed bind "%s" shows "%s"', async (message, shown) => {
    useSessionStore.setState({ bindDevice: vi.fn(async () => Promise.reject(new Error(message))) });
    render(<DeviceSelectScreen />);
    fireEvent.change(screen.getByPlaceholderText('输入绑定码'), { target: { value: 'abc' } });
    fireEvent.click(button('绑定设备'));
    await flush();
    expect(screen.getByRole('alert').textContent).toBe(shown);
  });

  it('lists cloud devices, connects one, and connects a typed address', async () => {
    const connectDevice = vi.fn(async () => Promise.reject(new Error('')));
    const connectByAddress = vi.fn(async () => {});
    const device = { device_id: 'd1', name: '盒子', address: DEVICE, tunnel: true, online: true };
    useSessionStore.setState({ connectDevice, connectByAddress, devices: [
        device,
        { device_id: 'gone', name: '', address: '', tunnel: false, online: false },
        { device_id: 'relay-only', name: '中继盒', address: '', tunnel: true, online: true },
      ],
    });
    render(<DeviceSelectScreen />);
    expect(screen.queryByText('gone')).toBeNull();
    expect(screen.queryByText('中继盒')).toBeNull();
    expect(screen.getByText('盒子').closest('button')!.textContent).toContain('在线');
    fireEvent.click(screen.getByText('盒子').closest('button')!);
    await flush();
    expect(connectDevice).toHaveBeenCalledWith(device);
    expect(screen.getByRole('alert').textContent).toBe('连接设备失败');
    fireEvent.change(screen.getByPlaceholderText('例如 192.168.1.20:8080'), { target: { value: '127.0.0.1:8080/' } });
    fireEvent.click(button('连接该地址设备'));
    await flush();
    expect(connectByAddress).toHaveBeenCalledWith('127.0.0.1:8080/');
  });

  it('leaves the cloud account', () => {
    render(<DeviceSelectScreen />);
    fireEvent.click(button('退出云账号'));
    expect(session().status).toBe('anon');
    expect(fake.calls.filter((call) => call.url.startsWith(HOME))).toHaveLength(0);
  });
});
