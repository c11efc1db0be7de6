import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../session/connection';
import { ApiError } from './ApiError';
import { authHeader, getAuthToken, setRelayAuthLostHandler, setTokenRecoveryHandler } from './auth';
import { deviceRequest } from './deviceRequest';
import { postEvents } from './events';
import { api } from './api';
import { DEVICE, HUB, stubBuildSettings } from './testing/env';
import { installFakeFetch, json, text } from './testing/fakeFetch';

let fake: ReturnType<typeof installFakeFetch>;
const relayLost = vi.fn();

function useDirect(token = 'dev-token') {
  localStorage.setItem('device.apiBase', DEVICE);
  if (token) localStorage.setItem('agent.token', token);
  connection.load();
}

function useRelay(hubToken = 'hub-token') {
  localStorage.setItem('device.apiBase', `${HUB}/api/relay/d1`);
  localStorage.setItem('device.relay', '1');
  localStorage.setItem('agent.token', 'dev-token');
  if (hubToken) localStorage.setItem('mc.token', hubToken);
  connection.load();
}

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  fake = installFakeFetch();
  relayLost.mockReset();
  setRelayAuthLostHandler(relayLost);
  setTokenRecoveryHandler(null);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('authentication headers', () => {
  it.each([
    ['direct with a token', () => useDirect(), { Authorization: 'Bearer dev-token' }],
    ['direct without a token', () => useDirect(''), {}],
    ['relay with a hub token', () => useRelay(), { Authorization: 'Bearer dev-token', 'X-MC-Token': 'hub-token' }],
    ['relay without a hub token sends it empty', () => useRelay(''), { Authorization: 'Bearer dev-token', 'X-MC-Token': '' }],
  ])('%s', (_name, setup, expected) => {
    setup();
    expect(authHeader()).toEqual(expected);
  });

  it('sends them with JSON bodies to base + path', async () => {
    useRelay();
    fake.on('POST', '/api/topics', json({ id: 't1' }));
    expect(await api.createTopic({ title: 'x' })).toEqual({ id: 't1' });
    expect(fake.calls[0]).toMatchObject({
      url: `${HUB}/api/relay/d1/api/topics`,
      headers: { authorization: 'Bearer dev-token', 'x-mc-token': 'hub-token', 'content-type': 'application/json' },
      body: { title: 'x' },
    });
  });
});

describe('replies', () => {
  beforeEach(() => useDirect());

  it('gives nothing for 204 and an empty 200 body', async () => {
    fake.on('POST', '/api/agents/bootstrap-defaults', new Response(null, { status: 204 }));
    fake.on('GET', '/api/stats', text(''));
    await expect(api.bootstrapDefaultAgents()).resolves.toBeUndefined();
    await expect(api.getStats()).resolves.toBeNull();
  });

  it('fails with ApiError built from the body', async () => {
    fake.on('GET', '/api/topics/', json({ error: { message: 'not found', code: 'not_found', details: { id: 'x' } } }, 404, 'Not Found'));
    const error = (await api.getTopic('x').catch((e) => e)) as ApiError;
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ name: 'ApiError', message: '404 not found', status: 404, serverMessage: 'not found', code: 'not_found', details: { id: 'x' } });
  });

  it.each([
    ['an HTML page', '<html>gateway</html>', 'text/html'],
    ['a cut-off body', '{"items": [', 'application/json'],
  ])('fails with a readable ApiError on a 2xx that is %s', async (_, body, type) => {
    fake.on('GET', '/api/stats', text(body, 200, 'OK', type));
    const error = (await api.getStats().catch((e) => e)) as ApiError;
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ status: 200, message: '200 网络错误(200)', serverMessage: '网络错误(200)' });
  });

  it('encodes ids placed into paths', async () => {
    fake.on('GET', '/api/topics/', json({}));
    await api.getTopic('../auth/me?x');
    expect(fake.calls[0].url).toBe(`${DEVICE}/api/topics/..%2Fauth%2Fme%3Fx`);
  });

  it('refuses a path that would leave the device', async () => {
    await expect(deviceRequest('GET', '//evil.test/x')).rejects.toThrow('无效的设备请求路径');
    await expect(deviceRequest('GET', '@evil.test/x')).rejects.toThrow('无效的设备请求路径');
    expect(fake.calls).toHaveLength(0);
  });
});

describe('token recovery', () => {
  it('resends once after a successful recovery, shared by concurrent calls', async () => {
    useDirect('old');
    let recoveries = 0;
    const shared = (() => {
      let running: Promise<boolean> | null = null;
      return () => (running ??= (async () => {
        recoveries++;
        localStorage.setItem('agent.token', 'new');
        return true;
      })());
    })();
    setTokenRecoveryHandler(shared);
    fake.on('GET', '/api/agents', (call) =>
      call.headers.authorization === 'Bearer new' ? json(['a']) : json({ error: 'unauthorized' }, 401, 'Unauthorized'),
    );
    fake.on('GET', '/api/sessions', (call) =>
      call.headers.authorization === 'Bearer new' ? json(['s']) : json({ error: 'unauthorized' }, 401, 'Unauthorized'),
    );
    const [agents, sessions] = await Promise.all([api.listAgents(), api.listSessions()]);
    expect(agents).toEqual(['a']);
    expect(sessions).toEqual(['s']);
    expect(recoveries).toBe(1);
    expect(fake.calls).toHaveLength(4);
  });

  it('clears the token and reports auth lost when the resent call is refused again', async () => {
    useDirect();
    const recover = vi.fn(async () => true);
    setTokenRecoveryHandler(recover);
    fake.on('GET', '/api/agents', json({ error: 'unauthorized' }, 401, 'Unauthorized'));
    await expect(api.listAgents()).rejects.toMatchObject({ status: 401 });
    expect(recover).toHaveBeenCalledTimes(1);
    expect(fake.calls).toHaveLength(2);
    expect(getAuthToken()).toBe('');
    expect(relayLost).toHaveBeenCalledTimes(1);
  });

  it('leaves market paths alone', async () => {
    useDirect();
    const recover = vi.fn(async () => true);
    setTokenRecoveryHandler(recover);
    fake.on('GET', '/api/market/apps', json({ error: 'unauthorized' }, 401, 'Unauthorized'));
    await expect(api.listMarketApps()).rejects.toMatchObject({ status: 401 });
    expect(recover).not.toHaveBeenCalled();
    expect(getAuthToken()).toBe('dev-token');
    expect(relayLost).not.toHaveBeenCalled();
  });

  it('keeps the device token when the hub refused its token', async () => {
    useRelay();
    setTokenRecoveryHandler(async () => false);
    fake.on('GET', '/api/agents', json({ error: 'token 无效' }, 401, 'Unauthorized'));
    await expect(api.listAgents()).rejects.toThrow('401 token 无效');
    expect(getAuthToken()).toBe('dev-token');
    expect(relayLost).toHaveBeenCalledTimes(1);
  });

  it('does not touch other failures', async () => {
    useDirect();
    const recover = vi.fn(async () => true);
    setTokenRecoveryHandler(recover);
    fake.on('GET', '/api/agents', json({ message: 'boom' }, 500, 'Internal'));
    await expect(api.listAgents()).rejects.toThrow('500 boom');
    expect(recover).not.toHaveBeenCalled();
    expect(relayLost).not.toHaveBeenCalled();
  });

  it('sign-in calls never recover', async () => {
    useDirect();
    const recover = vi.fn(async () => true);
    setTokenRecoveryHandler(recover);
    fake.on('POST', '/api/auth/login', json({ error: '密码错误' }, 401, 'Unauthorized'));
    await expect(api.login('u', 'p')).rejects.toThrow('401 密码错误');
    expect(recover).not.toHaveBeenCalled();
  });
});

describe('operations with special shapes', () => {
  beforeEach(() => useDirect());

  it.each([
    ['deleteTask is a batch of one', () => api.deleteTask('t1'), 'POST', '/api/tasks/batch-delete', { ids: ['t1'] }],
    ['removeScriptSkill strips script:', () => api.removeScriptSkill('script:abc'), 'DELETE', '/api/script-skills/abc', undefined],
    ['submitTask defaults', () => api.submitTask('hi'), 'POST', '/api/tasks', { input: 'hi', agent_id: 'default', user_id: 'default' }],
    ['concatVideos drops an empty subtitle', () => api.concatVideos(['a'], 'n', ''), 'POST', '/api/video/concat', { file_ids: ['a'], name: 'n' }],
    ['factory reset', () => api.systemFactoryReset(), 'POST', '/api/system/init', { confirm: 'RESET' }],
    ['generation cards are images', () => api.listGenerationCards('t'), 'GET', '/api/generation-cards?type=image&topic_id=t', undefined],
    ['canvas title query', () => api.canvasPutDoc('c1', { n: 1 }, '标题'), 'PUT', '/api/canvas/c1?title=%E6%A0%87%E9%A2%98', { n: 1 }],
  ])('%s', async (_name, call, method, route, body) => {
    fake.on(method, '/', json({}));
    await call();
    expect(fake.calls[0]).toMatchObject({ method, url: `${DEVICE}${route}`, body });
  });

  it('list helpers pick their field', async () => {
    fake.on('GET', '/api/skills', json({ skills: [1] }));
    fake.on('GET', '/api/experts', json({}));
    fake.on('GET', '/api/mcp/registry', json({}, 500));
    expect(await api.listSkills()).toEqual([1]);
    expect(await api.listExperts()).toEqual([]);
    expect(await api.getMCPRegistry()).toEqual([]);
  });

  it('model details fail on an empty list with an error', async () => {
    fake.on('GET', '/api/models', json({ models: [], error: '渠道未配置' }), json({ models: ['m'], model_labels: { m: 'M' } }));
    await expect(api.listModelDetails()).rejects.toThrow('渠道未配置');
    expect(await api.listModelDetails()).toEqual({ models: ['m'], labels: { m: 'M' } });
  });

  it('logout removes the device token whatever the outcome', async () => {
    fake.on('POST', '/api/auth/logout', json({}, 500));
    await expect(api.logout()).rejects.toBeInstanceOf(ApiError);
    expect(getAuthToken()).toBe('');
  });
});

describe('usage events', () => {
  beforeEach(() => useDirect());

  it('keeps small batches alive past the page and sends large ones plainly', async () => {
    fake.on('POST', '/api/events', new Response(null, { status: 204 }));
    await postEvents([{ name: 'page.view' }]);
    await postEvents(Array.from({ length: 100 }, () => ({ name: 'x', props: { text: 'y'.repeat(700) } })));
    expect(fake.calls.map((call) => call.keepalive)).toEqual([true, false]);
    expect(fake.calls[0].headers.authorization).toBe('Bearer dev-token');
  });
});
