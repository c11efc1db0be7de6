import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HUB, stubBuildSettings } from '../../shell/api/testing/env';
import { installFakeFetch, json } from '../../shell/api/testing/fakeFetch';
import { setHubToken } from '../../shell/session';
import { clearRescuePassword, fetchRescueStatus, setCrossAccount, setRescuePassword } from './rescueApi';
import { TerminalDialog } from './TerminalDialog';

const panelProps = vi.hoisted(() => [] as Array<Record<string, unknown>>);
vi.mock('./TerminalPanel', () => ({
  default: (props: Record<string, unknown>) => {
    panelProps.push(props);
    return <button onClick={props.onLeave as () => void}>断开</button>;
  },
}));

let fake: ReturnType<typeof installFakeFetch>;
const flush = () => act(async () => {});
const passwordField = () => screen.getByPlaceholderText('设备的固定连接密码') as HTMLInputElement;

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  setHubToken('hub-tok');
  fake = installFakeFetch();
  panelProps.length = 0;
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('remote connection dialog', () => {
  it('opens the terminal on the hub socket with the password and keeps none in the form', async () => {
    render(<TerminalDialog open onOpenChange={() => {}} deviceId="dev_1" />);
    expect(screen.queryByRole('tab')).toBeNull();
    const connect = screen.getByRole('button', { name: '连接远程终端' });
    expect(passwordField().type).toBe('password');
    expect(connect).toHaveProperty('disabled', true);
    fireEvent.change(passwordField(), { target: { value: ' secret ' } });
    fireEvent.submit(passwordField().closest('form')!);
    await flush();
    expect(panelProps[0]).toMatchObject({
      deviceId: 'dev_1',
      password: ' secret ',
      socketUrl: `${HUB.replace('http', 'ws')}/api/rescue/dev_1/terminal/ws?mc=hub-tok`,
    });
    fireEvent.click(screen.getByRole('button', { name: '断开' }));
    expect(passwordField().value).toBe('');
  });

  it('forgets what was typed when the dialog closes', () => {
    const { rerender } = render(<TerminalDialog open onOpenChange={() => {}} deviceId="dev_1" />);
    fireEvent.change(passwordField(), { target: { value: 'secret' } });
    rerender(<TerminalDialog open={false} onOpenChange={() => {}} deviceId="dev_1" />);
    rerender(<TerminalDialog open onOpenChange={() => {}} deviceId="dev_1" />);
    expect(passwordField().value).toBe('');
  });

  it('asks the hub nothing without a device id', async () => {
    fake.on('GET', '/mgmt/status', json({ has_password: true, cross_account: false }));
    const { rerender } = render(<TerminalDialog open onOpenChange={() => {}} deviceId="dev_1" allowSettings />);
    const settingsTab = screen.getByRole('tab', { name: '远程设置' });
    fireEvent.mouseDown(settingsTab);
    fireEvent.click(settingsTab);
    await flush();
    screen.getByText(/已设置/);
    rerender(<TerminalDialog open onOpenChange={() => {}} deviceId="" allowSettings />);
    await flush();
    rerender(<TerminalDialog open={false} onOpenChange={() => {}} deviceId="" allowSettings />);
    await flush();
    expect(fake.calls.map((call) => call.url)).toEqual([`${HUB}/api/rescue/dev_1/mgmt/status`]);
  });

  it.each([
    ['status', () => fetchRescueStatus('hub-tok', ' ')],
    ['password', () => setRescuePassword('hub-tok', '', 'x')],
    ['clear', () => clearRescuePassword('hub-tok', '')],
    ['cross-account', () => setCrossAccount('hub-tok', '', true)],
  ])('the %s call refuses a blank device id before any request', async (_, call) => {
    await expect(call()).rejects.toThrow();
    expect(fake.calls).toHaveLength(0);
  });

  it('manages the rescue password and cross-account help with the hub token', async () => {
    let status = { has_password: false, cross_account: false };
    fake.on('GET', '/api/rescue/dev_1/mgmt/status', () => json(status));
    fake.on('POST', '/api/rescue/dev_1/mgmt/password', () => {
      status = { ...status, has_password: true };
      return new Response(null, { status: 204 });
    });
    fake.on('POST', '/api/rescue/dev_1/mgmt/cross-account', json({ error: '仅设备主人可修改' }, 403));
    render(<TerminalDialog open onOpenChange={() => {}} deviceId="dev_1" allowSettings />);
    const settingsTab = screen.getByRole('tab', { name: '远程设置' });
    fireEvent.mouseDown(settingsTab);
    fireEvent.click(settingsTab);
    await flush();
    screen.getByText(/未设置\(远程连接关闭\)/);
    fireEvent.change(screen.getByPlaceholderText('至少输入新的连接密码'), { target: { value: 'n3w' } });
    fireEvent.click(screen.getByRole('button', { name: '保存密码' }));
    await flush();
    screen.getByText(/已设置/);
    expect(screen.getByLabelText('更换固定密码')).toHaveProperty('value', '');
    const save = fake.callsTo('/mgmt/password')[0];
    expect(save.headers['x-mc-token']).toBe('hub-tok');
    expect(save.body).toEqual({ password: 'n3w' });
    fireEvent.click(screen.getByRole('checkbox'));
    await flush();
    expect(fake.callsTo('/mgmt/cross-account')[0].body).toEqual({ enabled: true });
    expect(screen.getByRole('alert').textContent).toBe('仅设备主人可修改');
  });
});
