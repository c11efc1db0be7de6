import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HOME, HUB, stubBuildSettings } from '../api/testing/env';
import { hanging, installFakeFetch, json, text } from '../api/testing/fakeFetch';
import { fetchCloudDevices, resetPassword, sendSmsCode, verifyPasswordResetCode } from './homeAccount';
import { HomeError, homeRequest } from './homeRequest';
import { HubError, bindWithCode, isAbortOrTimeout } from './hub';

let fake: ReturnType<typeof installFakeFetch>;

beforeEach(() => {
  stubBuildSettings();
  fake = installFakeFetch();
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('Home request', () => {
  it('appends the brand code, sends JSON and the token, and gives data', async () => {
    fake.on('POST', '/api/v1/auth/sms/send', json({ code: 0, data: { sent: true } }));
    expect(await homeRequest('/api/v1/auth/sms/send?scene=register', { method: 'POST', body: { phone: '1' }, token: 'tk' })).toEqual({ sent: true });
    expect(fake.calls[0]).toMatchObject({
      url: `${HOME}/api/v1/auth/sms/send?scene=register&code=quillmar`,
      headers: { 'content-type': 'application/json', authorization: 'Bearer tk' },
      body: { phone: '1' },
    });
  });

  it('trusts the envelope over the HTTP status', async () => {
    fake.on('GET', '/api/v1/user/detail', json({ code: 0, data: { user: { id: 1 } } }, 500));
    expect(await homeRequest('/api/v1/user/detail')).toEqual({ user: { id: 1 } });
  });

  it.each([
    ['msg', json({ code: 1001, msg: '密码错误', data: { error_code: 'BAD_PASSWORD' } }, 200), '密码错误', 1001, 'BAD_PASSWORD'],
    ['no msg', json({ code: 3 }, 403), '请求失败(403)', 3, undefined],
    ['not JSON', text('<html>', 502), '网络错误(502)', undefined, undefined],
  ])('fails with a Home error: %s', async (_name, reply, message, code, errorCode) => {
    fake.on('GET', '/x', reply);
    const error = (await homeRequest('/x').catch((e) => e)) as HomeError;
    expect(error).toBeInstanceOf(HomeError);
    expect([error.message, error.code, error.errorCode]).toEqual([message, code, errorCode]);
  });

  it('uses the sign-up scene, reset token and idempotency key', async () => {
    fake.on('POST', '/api/v1/auth', json({ code: 0, data: { reset_token: 'r1' } }));
    await sendSmsCode('138', 'register');
    expect(await verifyPasswordResetCode('138', '123456')).toBe('r1');
    await resetPassword('138', 'r1', 'newpass12', 'key-21');
    expect(fake.calls.map((c) => c.url.replace(HOME, ''))).toEqual([
      '/api/v1/auth/sms/send?scene=register&code=quillmar',
      '/api/v1/auth/password-reset/sms/verify?code=quillmar',
      '/api/v1/auth/password-reset?code=quillmar',
    ]);
    expect(fake.calls[2]).toMatchObject({
      headers: { 'idempotency-key': 'key-21' },
      body: { phone: '138', reset_token: 'r1', new_password: 'newpass12' },
    });
  });

  it('reads the device list', async () => {
    fake.on('GET', '/api/v1/device/my', json({ code: 0, data: [{ device_id: 7, name: 'n', address: 'http://a:8080', online: true }] }));
    expect(await fetchCloudDevices('t')).toEqual([{ device_id: '7', name: 'n', address: 'http://a:8080', online: true }]);
  });
});

describe('device hub', () => {
  it('binds with the hub token', async () => {
    fake.on('POST', `${HUB}/api/bind`, json({ device_id: 'd', address: '', name: 'n' }));
    expect(await bindWithCode('AB12CD34', 'hub')).toEqual({ device_id: 'd', address: '', name: 'n' });
    expect(fake.calls[0]).toMatchObject({ headers: { authorization: 'Bearer hub' }, body: { bind_code: 'AB12CD34' } });
  });

  it.each([
    ['error text', json({ error: '绑定码无效' }, 400, 'Bad Request'), '绑定码无效'],
    ['status text', text('', 502, 'Bad Gateway'), 'Bad Gateway'],
  ])('fails with the %s', async (_name, reply, message) => {
    fake.on('POST', `${HUB}/api/bind`, reply);
    const error = await bindWithCode('x', 'h').catch((e) => e);
    expect(error).toBeInstanceOf(HubError);
    expect(error.message).toBe(message);
    expect(isAbortOrTimeout(error)).toBe(false);
  });

  it('times out after 15 s with a recognisable error', async () => {
    vi.useFakeTimers();
    fake.on('POST', `${HUB}/api/bind`, hanging);
    const pending = bindWithCode('x', 'h').catch((e) => e);
    await vi.advanceTimersByTimeAsync(15000);
    const error = await pending;
    expect(error.name).toBe('TimeoutError');
    expect(isAbortOrTimeout(error)).toBe(true);
  });
});
