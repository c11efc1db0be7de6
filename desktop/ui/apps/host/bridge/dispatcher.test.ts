import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { api, AppTokenCache } from '../../../shell/api';
import { connection } from '../../../shell/session/connection';
import { DEVICE, HUB, stubBuildSettings } from '../../../shell/api/testing/env';
import { hanging, installFakeFetch, json } from '../../../shell/api/testing/fakeFetch';
import { AppLinkManager } from '../../applink/AppLinkManager';
import { dispatchBridge, rewriteNovncFields, BRIDGE_METHODS } from './dispatcher';
import type { BridgeDeps, CallContext } from './types';

let fake: ReturnType<typeof installFakeFetch>;
let deps: BridgeDeps;
let opened: string[];
let enabled: string[];

function useBase(base: string, relay = false) {
  localStorage.clear();
  localStorage.setItem('device.apiBase', base);
  if (relay) localStorage.setItem('device.relay', '1');
  localStorage.setItem('mc.token', 'hub/t');
  connection.load();
}

beforeEach(() => {
  stubBuildSettings();
  useBase(DEVICE);
  fake = installFakeFetch();
  fake.on('POST', '/bridge-token', json({ token: 'app-tok', expires_at: Math.floor(Date.now() / 1000) + 600 }));
  opened = [];
  enabled = [];
  deps = {
    tokens: new AppTokenCache((id) => api.mintAppToken(id)),
    links: new AppLinkManager(api),
    bindAccount: vi.fn(async () => ({ id: 'c9' })),
    skills: {
      serverSkills: async () => [{ id: 'testapp', title: '测试技能' }],
      enabled: () => enabled,
      toggle: (id) => {
        enabled = enabled.includes(id) ? enabled.filter((x) => x !== id) : [...enabled, id];
      },
    },
    openBrowser: async (url) => void opened.push(url),
    save: vi.fn(async () => true),
    openChat: vi.fn(),
  };
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

const streamed: Array<[string, unknown]> = [];
function context(extra: Partial<CallContext> = {}): CallContext {
  streamed.length = 0;
  return {
    app: { id: 'testapp', name: '测试', platform: 'test' },
    appId: 'testapp',
    requestId: 'r1',
    eventOrigin: 'null',
    directOrigin: null,
    streams: new Map(),
    postStream: (event, data) => void streamed.push([event, data]),
    ...extra,
  };
}

const call = (method: string, params: unknown, extra?: Partial<CallContext>) => dispatchBridge(method, params, context(extra), deps);

describe('bridge methods', () => {
  it('offers the 26 methods', () => {
    expect(BRIDGE_METHODS).toHaveLength(26);
  });

  it.each([
    ['listAccounts', {}, 'GET', '/api/connections?platform=test&app_id=testapp', undefined, [{ id: 'c1' }], [{ id: 'c1' }]],
    ['createAccount', { platform: 'x', name: '' }, 'POST', '/api/connections', { platform: 'x', app_id: 'testapp' }, { id: 'n' }, { id: 'n' }],
    ['callCapability', { capability: 'test.echo', params: { a: 1 } }, 'POST', '/api/connectors/invoke',
      { capability: 'test.echo', params: { a: 1 }, account_ids: [], app_id: 'testapp' }, { result: { echo: 1 } }, { echo: 1 }],
    ['askAgent', { input: 'hi', agentId: 'g' }, 'POST', '/api/agent/ask', { input: 'hi', app_id: 'testapp', agent_id: 'g' }, { answer: '好' }, '好'],
    ['kvSet', { key: 'a/b' }, 'PUT', '/api/apps/testapp/kv/a%2Fb', { value: '' }, { ok: true }, { ok: true }],
    ['appBridge', { httpMethod: 'POST', path: '/api/app-bridge/echo', body: { x: 1 } }, 'POST', '/api/app-bridge/echo', { x: 1 }, { y: 2 }, { y: 2 }],
    ['appProxy', { path: '/api/items?next=/a/../b' }, 'GET', '/app/testapp/api/items?next=/a/../b', undefined, [1], [1]],
  ])('%s', async (method, params, verb, path, body, reply, result) => {
    fake.on(verb, path.split('?')[0], json(reply));
    expect(await call(method, params)).toEqual({ __bridge: true, id: 'r1', ok: true, result });
    const sent = fake.calls.find((entry) => entry.url === `${DEVICE}${path}`);
    expect(sent).toMatchObject({ method: verb });
    if (body !== undefined) expect(sent?.body).toEqual(body);
  });

  it.each([
    ['appProxy', { path: '/other' }, '应用代理仅允许调用 /api/*'],
    ['appProxy', { path: '/api/x%2f..%2f..%2fauth' }, '应用代理仅允许调用 /api/*'],
    ['appProxy', { path: '/api/a%2E%2E/x' }, '应用代理仅允许调用 /api/*'],
    ['appBridge', { path: 'api/x' }, '应用桥接路径无效'],
    ['appBridge', { path: '/api\\x' }, '应用桥接路径无效'],
    ['appBridge', { path: '/api/x\u0000' }, '应用桥接路径无效'],
    ['getAppToken', {}, '该应用未声明前端直连，不能获取应用令牌'],
    ['updateAccount', { id: 'other', name: 'x' }, '无权操作该账号'],
    ['deleteAccount', { id: 'other' }, '无权操作该账号'],
    ['saveFile', { filename: '   ', content: 'x' }, '缺少文件名'],
    ['saveFile', { filename: 'a', content: { x: 1 } }, '文件内容必须是文本'],
    ['openExternal', { url: 'javascript:alert(1)' }, '只允许打开 http/https 链接'],
    ['enableAppSkill', {}, '该应用还没有注册为终端技能，请确认应用 manifest 已声明 Agent 能力。'],
    ['nope', {}, '未知桥方法: nope'],
    ['appLink', { action: 'drop' }, '未知链路操作'],
  ])('%s %j is refused without a device write', async (method, params, message) => {
    fake.on('GET', '/api/connections', json([{ id: 'mine' }]));
    deps.skills.serverSkills = async () => [];
    const reply = await call(method, params);
    expect(reply).toMatchObject({ ok: false, error: { message } });
    expect(fake.calls.filter((entry) => entry.method !== 'GET' || !entry.url.includes('/api/connections'))).toEqual([]);
  });

  it('tells the status of a refused account change', async () => {
    fake.on('GET', '/api/connections', json([{ id: 'mine' }]));
    expect(await call('updateAccount', { id: 'x' })).toMatchObject({ ok: false, status: 403, error: { status: 403 } });
    fake.on('PUT', '/api/connections/mine', json({ id: 'mine', name: 'n' }));
    expect(await call('updateAccount', { id: 'mine', name: 'n' })).toMatchObject({ ok: true });
  });

  it('hands a token only to the declared direct origin', async () => {
    const origin = 'http://127.0.0.3:9000';
    const refused = await call('getAppToken', {}, { directOrigin: origin, eventOrigin: 'http://evil.test' });
    expect(refused.ok).toBe(false);
    const given = await call('getAppToken', {}, { directOrigin: origin, eventOrigin: origin });
    expect(given).toMatchObject({ ok: true, result: { token: 'app-tok' } });
  });

  it('answers "无当前应用" without a shown app', async () => {
    for (const method of ['appProxy', 'appLink', 'disableAppSkill']) {
      expect(await call(method, { path: '/api/x', action: 'list' }, { appId: null, app: null })).toMatchObject({ error: { message: '无当前应用' } });
    }
  });

  it('keeps device errors in the reply', async () => {
    fake.on('POST', '/api/connectors/invoke', json({ error: '未知能力', code: 'unknown' }, 404));
    const reply = await call('callCapability', { capability: 'x' });
    expect(reply).toMatchObject({ ok: false, status: 404, error: { message: '未知能力', status: 404 } });
  });

  it('opens the rewritten address and answers with the given one', async () => {
    useBase(`${HUB}/api/relay/d1`, true);
    const reply = await call('openExternal', { url: 'http://10.0.0.9:6080/vnc.html' });
    expect(reply).toMatchObject({ ok: true, result: { opened: true, url: 'http://10.0.0.9:6080/vnc.html' } });
    expect(opened[0]).toContain('mc=hub%2Ft');
    expect(new URL(opened[0]).searchParams.get('path')).toContain('mc=hub%2Ft');
  });

  it('switches the app skill on and off', async () => {
    expect(await call('enableAppSkill', {})).toMatchObject({ result: { id: 'testapp', enabled: true, title: '测试技能' } });
    expect(enabled).toEqual(['testapp']);
    expect(await call('getAppSkillStatus', {})).toMatchObject({ result: { available: true, enabled: true } });
    await call('disableAppSkill', {});
    expect(enabled).toEqual([]);
  });

  it('lists media of a kind with their references', async () => {
    fake.on('GET', '/api/files', json([{ id: 'f1', mime: 'image/png' }, { id: 'f2', mime: 'video/mp4' }, { id: 'f3', mime: 'text/plain' }]));
    const reply = await call('listMediaAssets', { kind: 'image' });
    expect(reply.result).toEqual([expect.objectContaining({ id: 'f1', raw_url: '/api/files/f1/raw', asset_ref: 'file:f1' })]);
    expect(((await call('listMediaAssets', {})).result as unknown[]).length).toBe(2);
  });
});

describe('agent streams', () => {
  const sse = (text: string) => new Response(text, { headers: { 'Content-Type': 'text/event-stream' } });

  it('forwards events and ends done', async () => {
    fake.on('POST', '/api/app-bridge/agent/stream', sse('event: delta\ndata: {"t":"a"}\n\nevent: done\ndata: {}\n\n'));
    expect(await call('agentStreamStart', { input: 'x' })).toMatchObject({ ok: true, result: { done: true } });
    expect(streamed).toEqual([['delta', { t: 'a' }], ['done', {}]]);
  });

  it('ends canceled when cancelled and tells the cancel endpoint', async () => {
    fake.on('POST', '/api/app-bridge/agent/stream', hanging);
    fake.on('POST', '/api/app-bridge/agent/stream/cancel', json({}, 500));
    const shared = context();
    const running = dispatchBridge('agentStreamStart', {}, shared, deps);
    await vi.waitFor(() => expect(shared.streams.size).toBe(1));
    const cancel = await dispatchBridge('agentStreamCancel', { streamId: 'r1', sessionId: 's1' }, { ...shared, requestId: 'r2' }, deps);
    expect(cancel).toMatchObject({ ok: true, result: { ok: true } });
    expect(await running).toMatchObject({ ok: true, result: { done: true, canceled: true } });
    expect(shared.streams.size).toBe(0);
  });

  it('reports a failed stream as an error event and a done reply', async () => {
    fake.on('POST', '/api/app-bridge/agent/stream', json({ error: 'boom' }, 502));
    const reply = await call('agentStreamStart', {});
    expect(reply).toMatchObject({ ok: true, result: { done: true, error: 'boom' } });
    expect(streamed).toEqual([['error', { error: 'boom' }]]);
  });
});

describe('remote-browser fields', () => {
  it('rewrites novncUrl at any depth, without the hub token, and nothing else', () => {
    useBase(`${HUB}/api/relay/d1`, true);
    const out = rewriteNovncFields({ a: [{ b: { novncUrl: 'http://10.0.0.9:6080/vnc.html' } }], url: 'http://10.0.0.9:6080/vnc.html', novncUrl: '' }) as any;
    const rewritten = out.a[0].b.novncUrl as string;
    expect(rewritten.startsWith(`${HUB}/api/relay/d1/novnc/6080/vnc.html?`)).toBe(true);
    expect(rewritten).not.toContain('mc');
    expect(out.url).toBe('http://10.0.0.9:6080/vnc.html');
    expect(out.novncUrl).toBe('');
  });
});

describe('channel sessions', () => {
  const long = '  第一行\n\n第二行   ' + '字'.repeat(80);
  beforeEach(() => {
    fake.on('GET', '/api/sessions', json([
      { id: 's0', entry_key: 'chat', title: '普通' },
      { id: 's1', entry_key: 'channel:weixin-work', title: '微信客服', agent_id: 'boss' },
    ]));
    fake.on('GET', '/api/topics', json([
      { id: 't-old', updated_at: '2026-01-01T00:00:00Z' },
      { id: 't-new', updated_at: '2026-02-01T00:00:00Z' },
    ]));
    fake.on('GET', '/api/messages', json([
      { role: 'assistant', content: long, created_at: 1767225600 },
      { role: 'tool', content: 'ignored', created_at: 1767225700 },
    ]));
  });

  it.each([
    ['wechat', true],
    ['weixin', true],
    ['douyin', false],
  ])('platform %s finds the channel: %s', async (platform, found) => {
    const reply = await call('channelSession', { platform });
    expect(reply.result).toMatchObject({ found });
    if (!found) return;
    const result = reply.result as { title: string; lastText: string; lastAt: number };
    expect(result.title).toBe('微信客服');
    expect(result.lastText).toBe(('第一行 第二行 ' + '字'.repeat(80)).slice(0, 60));
    expect(result.lastAt).toBe(1767225600);
    expect(fake.calls.some((c) => c.url.includes('/api/messages?topic_id=t-new'))).toBe(true);
  });

  it('opens the channel session in the chat', async () => {
    expect((await call('openChannelSession', { platform: 'wechat' })).result).toEqual({ opened: true });
    expect(deps.openChat).toHaveBeenCalledWith('s1', 'boss');
    expect((await call('openChannelSession', { platform: 'douyin' })).result).toEqual({ opened: false });
  });
});
