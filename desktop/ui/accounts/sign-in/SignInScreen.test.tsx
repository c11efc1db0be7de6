import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DEVICE, HOME, stubBuildSettings } from '../../shell/api/testing/env';
import { installFakeFetch, json } from '../../shell/api/testing/fakeFetch';
import { connection, setLiveChannelControl, useBrandStore, useSessionStore } from '../../shell/session';
import { STATIC_FLAG_KEY } from './backgroundMode';
import { SignInScreen } from './SignInScreen';

// Whether the mascot videos are part of the build; the probe itself is tested with the shell.
const shipped = vi.hoisted(() => ({ videos: false }));
vi.mock('../../shell/layout/shippedVideo', () => ({ useShippedVideo: () => shipped.videos }));

let fake: ReturnType<typeof installFakeFetch>;
const session = () => useSessionStore.getState();
const originalSession = { ...useSessionStore.getState() };

const type = (placeholder: string, value: string, index = 0) =>
  fireEvent.change(screen.getAllByPlaceholderText(placeholder)[index], { target: { value } });
const click = (name: string | RegExp) => fireEvent.click(screen.getByRole('button', { name }));
const flush = () => act(async () => {});

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  sessionStorage.setItem(STATIC_FLAG_KEY, '1');
  connection.load();
  fake = installFakeFetch();
  setLiveChannelControl({ reconnect: vi.fn(), reconnectIfStale: vi.fn() });
  useSessionStore.setState({ ...originalSession, status: 'anon' });
  shipped.videos = false;
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
  sessionStorage.clear();
});

describe('sign-in form', () => {
  it('refuses to send a code to a ten-digit phone', async () => {
    const { container } = render(<SignInScreen />);
    // the session flag keeps the background still
    expect(container.querySelector<HTMLElement>('[data-background]')?.dataset.background).toBe('static');
    click('验证码登录');
    type('输入手机号', '1380000000');
    click('获取验证码');
    await flush();
    expect(screen.getByRole('alert').textContent).toBe('请输入正确的手机号');
    expect(fake.calls).toHaveLength(0);
  });

  it('counts 60 seconds down after a code was sent, registering with the register scene', async () => {
    vi.useFakeTimers();
    fake.on('POST', '/api/v1/auth/sms/send', json({ code: 0, data: null }));
    render(<SignInScreen />);
    click('注册');
    type('输入手机号', '13800000000');
    click('获取验证码');
    await flush();
    expect(fake.calls[0].url).toBe(`${HOME}/api/v1/auth/sms/send?scene=register&code=quillmar`);
    expect(fake.calls[0].body).toEqual({ phone: '13800000000' });
    expect(screen.getByRole('button', { name: '重新发送 (60)' })).toHaveProperty('disabled', true);
    await act(async () => vi.advanceTimersByTime(1000));
    expect(screen.getByRole('button', { name: '重新发送 (59)' })).toBeTruthy();
    for (let second = 0; second < 59; second++) await act(async () => vi.advanceTimersByTime(1000));
    expect(screen.getByRole('button', { name: '获取验证码' })).toHaveProperty('disabled', false);
  });

  it('shows a failed code request with its status number cut', async () => {
    fake.on('POST', '/api/v1/auth/sms/send', json({ code: 1, msg: '429 发送太频繁' }), json({ code: 1, msg: '' }));
    render(<SignInScreen />);
    click('验证码登录');
    type('输入手机号', '13800000000');
    click('获取验证码');
    await flush();
    expect(screen.getByRole('alert').textContent).toBe('发送太频繁');
    expect(fake.calls[0].url).toBe(`${HOME}/api/v1/auth/sms/send?code=quillmar`);
  });

  it('clears error, code and confirmation when the mode changes', async () => {
    render(<SignInScreen />);
    click('注册');
    type('输入手机号', '1380000');
    type('输入验证码', '123456');
    type('再次输入密码', 'secret');
    click('获取验证码');
    await flush();
    expect(screen.queryByRole('alert')).not.toBeNull();
    click('密码登录');
    click('验证码登录');
    expect(screen.queryByRole('alert')).toBeNull();
    expect((screen.getByPlaceholderText('输入验证码') as HTMLInputElement).value).toBe('');
    click('注册');
    expect((screen.getByPlaceholderText('再次输入密码') as HTMLInputElement).value).toBe('');
  });

  it('signs in with the trimmed account and the untrimmed password from a real password input', async () => {
    const loginDirect = vi.fn(async () => {});
    useSessionStore.setState({ loginDirect });
    render(<SignInScreen />);
    const password = screen.getByPlaceholderText('输入密码') as HTMLInputElement;
    expect(password.type).toBe('password');
    type('输入手机号', ' 13800000000 ');
    type('输入密码', ' pw ');
    click('登录并继续');
    await flush();
    expect(loginDirect).toHaveBeenCalledWith('13800000000', ' pw ');
    expect(password.value).toBe('');
  });

  it.each([
    ['401 账号或密码错误', '账号或密码错误'],
    ['', '登录失败'],
  ])('a failed sign-in "%s" shows "%s"', async (message, shown) => {
    useSessionStore.setState({ loginDirect: vi.fn(async () => Promise.reject(new Error(message))) });
    render(<SignInScreen />);
    type('输入手机号', 'admin');
    type('输入密码', 'x');
    click('登录并继续');
    await flush();
    expect(screen.getByRole('alert').textContent).toBe(shown);
  });

  it('registers without checking the password length in the page', async () => {
    const registerDirect = vi.fn(async () => {});
    useSessionStore.setState({ registerDirect });
    render(<SignInScreen />);
    click('注册');
    const submit = screen.getByRole('button', { name: '注册并继续' });
    type('输入手机号', '13800000000');
    type('输入验证码', '1234');
    type('输入邀请码', ' inv 1 ');
    type('输入密码', 'a');
    type('再次输入密码', 'b');
    expect(submit).toHaveProperty('disabled', true);
    type('再次输入密码', 'a');
    click('注册并继续');
    await flush();
    expect(registerDirect).toHaveBeenCalledWith('13800000000', 'a', '1234', 'inv1');
  });

  it('SMS sign-in lets the device log in with the Home token and never sends a password', async () => {
    fake.on('POST', '/api/v1/auth/login/sms', json({ code: 0, data: { token: 'home-sms' } }));
    fake.on('GET', '/api/v1/user/detail', json({ code: 0, data: { user: { id: 42 } } }));
    fake.on('GET', '/api/v1/device/my', json({ code: 0, data: [{ device_id: 'd1', name: '盒子', address: DEVICE, tunnel: true, online: true }] }));
    fake.on('GET', '/healthz', new Response(null, { status: 200 }));
    fake.on('POST', '/api/auth/login/home-token', json({ token: 'dev-1', user: { id: 7, username: 'u' } }));
    render(<SignInScreen />);
    click('验证码登录');
    type('输入手机号', '13800000000');
    type('输入验证码', '123456');
    click('登录并继续');
    await flush();
    expect(session().status).toBe('authed');
    expect(fake.callsTo('/api/auth/login/home-token')[0].body).toEqual({ token: 'home-sms' });
    expect(fake.calls.some((call) => JSON.stringify(call.body ?? '').includes('password'))).toBe(false);
  });

  it.each([
    [true, 1],
    [false, 0],
  ])('with the mascot video shipped %s: %i mascot box and video', (videos, count) => {
    shipped.videos = videos;
    const { container } = render(<SignInScreen />);
    expect(screen.queryAllByTestId('login-mascot')).toHaveLength(count);
    expect(container.querySelectorAll('video')).toHaveLength(count);
  });

  it('shows the partner layout for the partner brand', () => {
    useBrandStore.setState({ brand: { ...useBrandStore.getState().brand, code: 'pelora' } });
    try {
      render(<SignInScreen />);
      expect(screen.getByRole('tab', { name: '注册' })).toBeTruthy();
      expect(screen.getByRole('button', { name: '登 录' })).toBeTruthy();
      expect(screen.queryByTestId('login-mascot')).toBeNull();
    } finally {
      useBrandStore.setState({ brand: { ...useBrandStore.getState().brand, code: 'quillmar' } });
    }
  });
});

describe('password reset', () => {
  async function reachNewPassword() {
    fake.on('POST', '/password-reset/sms/verify', json({ code: 0, data: { reset_token: 'rt-1' } }));
    render(<SignInScreen />);
    click('忘记密码？');
    type('输入手机号', '13800000000');
    const next = screen.getByRole('button', { name: '下一步' });
    type('输入 6 位验证码', '12345');
    expect(next).toHaveProperty('disabled', true);
    type('输入 6 位验证码', '123456');
    click('下一步');
    await flush();
    screen.getByText('设置新密码');
  }

  it('labels the reset code countdown "{n}s 后重发"', async () => {
    fake.on('POST', '/password-reset/sms/send', json({ code: 0, data: null }));
    render(<SignInScreen />);
    click('忘记密码？');
    type('输入手机号', '13800000000');
    click('获取验证码');
    await flush();
    expect(screen.getByRole('button', { name: '60s 后重发' })).toBeTruthy();
  });

  it('refuses 21 characters before any request', async () => {
    await reachNewPassword();
    const before = fake.calls.length;
    type('设置密码，最短 8 位', 'a'.repeat(21));
    type('再次输入新密码', 'a'.repeat(21));
    click('确认修改');
    await flush();
    expect(screen.getByRole('alert').textContent).toBe('密码长度应为 8 至 20 个字符');
    expect(fake.calls.length).toBe(before);
  });

  it('reuses the idempotency key for the same password and returns to sign-in on success', async () => {
    await reachNewPassword();
    fake.on('POST', '/api/v1/auth/password-reset?', json({ code: 1, msg: '500 服务繁忙' }), json({ code: 1, msg: '服务繁忙' }), json({ code: 0, data: null }));
    const submit = async (password: string) => {
      type('设置密码，最短 8 位', password);
      type('再次输入新密码', password);
      click('确认修改');
      await flush();
    };
    await submit('password-1');
    expect(screen.getByRole('alert').textContent).toBe('服务繁忙');
    await submit('password-1');
    await submit('password-2');
    const resets = fake.callsTo('/api/v1/auth/password-reset?');
    const keys = resets.map((call) => call.headers['idempotency-key']);
    expect(keys[0]).toMatch(/^[A-Za-z0-9_-]{21}$/);
    expect(keys[1]).toBe(keys[0]);
    expect(keys[2]).not.toBe(keys[0]);
    expect(resets[2].body).toEqual({ phone: '13800000000', reset_token: 'rt-1', new_password: 'password-2' });
    expect(screen.getByRole('status').textContent).toBe('密码修改成功，请使用新密码登录');
    expect(screen.getByRole('button', { name: '登录并继续' })).toBeTruthy();
  });
});
