import { describe, expect, it } from 'vitest';
import { baseFromTypedAddress, deviceIdFromRelayBase, relayBaseUrl, socketUrlForBase } from './baseUrl';
import { isHubTokenRefusal, readDeviceFailure } from './failure';
import { path, queryText } from './path';

describe('base URL forms', () => {
  it.each([
    ['192.168.1.20:8080/', 'http://192.168.1.20:8080'],
    ['  box.local:8080//  ', 'http://box.local:8080'],
    ['https://relay.example/api/relay/d1/', 'https://relay.example/api/relay/d1'],
    ['HTTP://10.0.0.2:8080', 'HTTP://10.0.0.2:8080'],
  ])('typed %j → %s', (typed, base) => {
    expect(baseFromTypedAddress(typed)).toBe(base);
  });

  it.each([
    ['http://10.0.0.2:8080', 'ws://10.0.0.2:8080/ws'],
    ['https://hub.example/api/relay/d1', 'wss://hub.example/api/relay/d1/ws'],
    ['', ''],
  ])('socket of %s', (base, socket) => {
    expect(socketUrlForBase(base)).toBe(socket);
  });

  it('builds and reads relay bases', () => {
    expect(relayBaseUrl('https://hub.example/', 'dev 1')).toBe('https://hub.example/api/relay/dev%201');
    expect(deviceIdFromRelayBase('https://hub.example/api/relay/dev%201')).toBe('dev 1');
    expect(deviceIdFromRelayBase('http://10.0.0.2:8080')).toBe('');
  });
});

describe('failure bodies', () => {
  it.each([
    ['nested error', { error: { message: 'bad', code: 'E1', details: { f: 1 } } }, { message: 'bad', code: 'E1', details: { f: 1 } }],
    ['flat message', { message: 'flat', code: 'E2', details: [1] }, { message: 'flat', code: 'E2', details: [1] }],
    ['error text', { error: 'token 无效' }, { message: 'token 无效', code: undefined, details: undefined }],
    ['blank texts fall back to the status text', { error: { message: ' ' }, message: '' }, { message: 'Unauthorized', code: undefined, details: undefined }],
    ['not JSON', undefined, { message: 'Unauthorized', code: undefined, details: undefined }],
    ['top-level code wins', { code: 'TOP', error: { code: 'INNER', message: 'm' } }, { message: 'm', code: 'TOP', details: undefined }],
  ])('%s', (_name, body, expected) => {
    expect(readDeviceFailure(body, 'Unauthorized')).toEqual(expected);
  });

  it.each([
    [true, 401, 'token 无效', true],
    [true, 401, 'missing X-MC-Token header', true],
    [false, 401, 'token 无效', false],
    [true, 403, 'token 无效', false],
    [true, 401, 'unauthorized', false],
  ])('relay %s status %d %j → %s', (relay, status, message, expected) => {
    expect(isHubTokenRefusal(relay, status, message)).toBe(expected);
  });
});

describe('paths and queries', () => {
  it('encodes every interpolated id as one segment', () => {
    expect(path`/api/topics/${'../../admin'}/members/${'a/b?c#d'}`).toBe('/api/topics/..%2F..%2Fadmin/members/a%2Fb%3Fc%23d');
    expect(path`/api/tasks/${42}/runs`).toBe('/api/tasks/42/runs');
  });

  it.each([
    [{}, ''],
    [{ a: undefined, b: null, c: '' }, ''],
    [{ agent_id: 'x y', limit: 0, live: false }, '?agent_id=x+y&limit=0&live=false'],
  ])('query of %j', (params, text) => {
    expect(queryText(params)).toBe(text);
  });
});
