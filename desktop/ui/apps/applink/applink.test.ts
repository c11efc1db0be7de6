import { describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shell/api';
import { errorShape } from '../errorShape';
import { AppLinkManager } from './AppLinkManager';
import { linkFingerprint } from './fingerprint';
import type { LinkOperations, LinkRecord } from './linkTypes';
import { runAppLinkAction } from './runAction';
import { validateLinkRequest } from './validation';

const request = () => ({
  template: 'relay',
  resource_type: 'channel',
  resource: { id: 'r1', platform: 'douyin', lib_id: 'L1' },
  participants: ['a', 'b'],
  grants: [
    { source: 'a', target: 'b', message_type: 'note' },
    { source: 'b', target: 'a', message_type: 'reply' },
  ],
});

type Mutation = (r: Record<string, any>) => unknown;
const cases: Array<[string, string, Mutation]> = [
  ['blank app', '当前应用 ID 不能为空', () => 'APP'],
  ['missing request', '链路请求不能为空', () => null],
  ['list request', '链路请求不能为空', () => []],
  ['blank template', '链路模板和资源类型不能为空', (r) => ({ ...r, template: ' ' })],
  ['no resource type', '链路模板和资源类型不能为空', (r) => ({ ...r, resource_type: undefined, resource: {} })],
  ['list resource', '链路资源必须是对象', (r) => ({ ...r, resource: [] })],
  ['no grants', '链路必须包含参与者和授权', (r) => ({ ...r, grants: undefined })],
  ['one participant', '链路必须包含参与者和授权', (r) => ({ ...r, participants: ['a'] })],
  ['empty grants', '链路必须包含参与者和授权', (r) => ({ ...r, grants: [] })],
  ['blank participant', '参与应用不能为空', (r) => ({ ...r, participants: ['a', ''] })],
  ['repeated participant', '参与应用不能重复', (r) => ({ ...r, participants: ['a', 'a'] })],
  ['caller missing', '链路必须包含当前应用', (r) => ({ ...r, participants: ['b', 'c'] })],
  ['grant without topic', '授权端点和 Topic 不能为空', (r) => ({ ...r, grants: [{ source: 'a', target: 'b' }] })],
  ['self grant', '授权 source 和 target 必须不同', (r) => ({ ...r, grants: [{ source: 'a', target: 'a', message_type: 'x' }] })],
  ['outside endpoint', '授权端点必须是参与应用', (r) => ({ ...r, grants: [{ source: 'a', target: 'z', message_type: 'x' }] })],
  [
    'grant without caller',
    '每条授权必须包含当前应用',
    (r) => ({ ...r, participants: ['a', 'b', 'c'], grants: [...r.grants, { source: 'b', target: 'c', message_type: 'x' }] }),
  ],
  ['uncovered participant', '参与应用必须恰好覆盖授权端点', (r) => ({ ...r, participants: ['a', 'b', 'c'] })],
];

describe('link request validation', () => {
  it.each(cases)('%s → %s', (_name, message, mutate) => {
    const mutated = mutate(request());
    const appId = mutated === 'APP' ? ' ' : 'a';
    const input = mutated === 'APP' ? request() : mutated;
    expect(() => validateLinkRequest(appId, input)).toThrow(message);
    try {
      validateLinkRequest(appId, input);
    } catch (error) {
      expect(errorShape(error)).toMatchObject({ code: 'APP_LINK_INVALID_REQUEST', type: 'app_link_error', status: 400 });
    }
  });

  it('accepts a two-way link and takes the resource type from the resource', () => {
    const { resource_type: _dropped, ...rest } = request();
    const valid = validateLinkRequest('a', { ...rest, resource: { type: 'room', id: 1 } });
    expect(valid.resource_type).toBe('room');
  });
});

describe('link fingerprint', () => {
  it('ignores where messages are kept and the order of members', () => {
    const one = request();
    const two = { ...request(), resource: { id: 'r1', platform: 'weibo' }, participants: ['b', 'a'], grants: [...request().grants].reverse() };
    expect(linkFingerprint(two)).toBe(linkFingerprint(one));
    expect(linkFingerprint({ ...one, resource: { id: 'r2' } })).not.toBe(linkFingerprint(one));
  });
});

function fakeOps(links: LinkRecord[], createReplies: Array<() => Promise<unknown>> = []) {
  const calls: string[] = [];
  const ops: LinkOperations = {
    listAppLinks: vi.fn(async () => {
      calls.push('GET');
      return links;
    }),
    createAppLink: vi.fn(async (record) => {
      calls.push('POST');
      const reply = createReplies.shift();
      return reply ? reply() : { ...record, link_id: 'new', status: 'active' };
    }),
    updateAppLink: vi.fn(async (id, record) => {
      calls.push(`PATCH ${id}`);
      return { ...links.find((link) => link.link_id === id), ...record };
    }),
    revokeAppLink: vi.fn(async (id) => {
      calls.push(`DELETE ${id}`);
      return undefined;
    }),
  };
  return { ops, calls };
}

const stored = (link_id: string, status: string, extra = {}): LinkRecord => ({ ...request(), link_id, status, ...extra });

describe('ensure', () => {
  it('shares one creation between concurrent ensures', async () => {
    const { ops, calls } = fakeOps([]);
    const manager = new AppLinkManager(ops);
    const [one, two] = await Promise.all([manager.ensure('a', request()), new AppLinkManager(ops).ensure('a', request())]);
    expect(one).toBe(two);
    expect(calls.filter((call) => call === 'POST')).toHaveLength(1);
  });

  it.each([
    ['prefers an active link', [stored('p', 'paused'), stored('x', 'active')], ['GET'], 'x'],
    ['reactivates a paused link', [stored('p', 'paused')], ['GET', 'PATCH p'], 'p'],
    ['ignores a revoked link', [stored('r', 'revoked')], ['GET', 'POST'], 'new'],
    ['ignores a link of other apps', [stored('o', 'active', { participants: ['b', 'c'] })], ['GET', 'POST'], 'new'],
  ])('%s', async (_name, links, expected, id) => {
    const { ops, calls } = fakeOps(links);
    const link = await new AppLinkManager(ops).ensure('a', request());
    expect(calls).toEqual(expected);
    expect(link.link_id).toBe(id);
  });

  it('looks again after a conflict and keeps other creation errors', async () => {
    const links: LinkRecord[] = [];
    const { ops, calls } = fakeOps(links, [
      async () => {
        links.push(stored('raced', 'active'));
        throw new ApiError(409, 'exists');
      },
    ]);
    expect((await new AppLinkManager(ops).ensure('a', request())).link_id).toBe('raced');
    expect(calls).toEqual(['GET', 'POST', 'GET']);

    const failing = fakeOps([], [async () => Promise.reject(new ApiError(500, 'down'))]);
    await expect(new AppLinkManager(failing.ops).ensure('a', request())).rejects.toThrow('500 down');
  });
});

describe('link actions', () => {
  const links = [stored('mine', 'active'), stored('theirs', 'active', { participants: ['b', 'c'] })];

  it.each([
    ['unknown action', 'drop', {}, '未知链路操作', []],
    ['status outside the two allowed', 'update', { link_id: 'mine', status: 'deleted' }, '链路状态必须为 active 或 paused', []],
    ['blank link id', 'revoke', {}, '链路 ID 不能为空', []],
    ['foreign link', 'revoke', { link_id: 'theirs' }, '当前应用不是目标链路参与方', ['GET']],
    ['missing link', 'update', { request: { link_id: 'gone', status: 'paused' } }, '当前应用不是目标链路参与方', ['GET']],
  ])('%s is refused', async (_name, action, params, message, expected) => {
    const { ops, calls } = fakeOps(links);
    await expect(runAppLinkAction(new AppLinkManager(ops), 'a', action, params)).rejects.toThrow(message);
    expect(calls).toEqual(expected);
  });

  it('takes id and status from the request object and lists only own links', async () => {
    const { ops, calls } = fakeOps(links);
    const manager = new AppLinkManager(ops);
    await runAppLinkAction(manager, 'a', 'update', { request: { link_id: 'mine', status: 'paused' } });
    expect(calls).toEqual(['GET', 'PATCH mine']);
    const listed = (await runAppLinkAction(manager, 'a', 'list', {})) as LinkRecord[];
    expect(listed.map((link) => link.link_id)).toEqual(['mine']);
  });

  it('gives a participant error its 403 status', async () => {
    const { ops } = fakeOps(links);
    const error = await runAppLinkAction(new AppLinkManager(ops), 'a', 'revoke', { link_id: 'theirs' }).catch((e) => e);
    expect(errorShape(error)).toMatchObject({ code: 'APP_LINK_NOT_PARTICIPANT', status: 403 });
  });
});

describe('the window road', () => {
  it('answers each request with exactly one of Ok and Err', async () => {
    const { ops } = fakeOps([stored('mine', 'active')]);
    const completed: Array<{ requestId: string; result: unknown }> = [];
    let deliver: (event: Record<string, unknown>) => void = () => {};
    const { startAppLinkHost } = await import('./appLinkHost');
    await startAppLinkHost(new AppLinkManager(ops), {
      listen: async (handler) => {
        deliver = handler;
        return () => {};
      },
      complete: async (args) => {
        completed.push(args);
        if (args.requestId === 'r2') throw new Error('timed out already');
      },
    });
    deliver({ request_id: 'r1', app_id: 'a', action: 'revoke', payload: { link_id: 'mine' } });
    deliver({ request_id: 'r2', app_id: 'a', action: 'update', payload: { link_id: 'mine', status: 'gone' } });
    deliver({ request_id: 'r3', app_id: 'a', action: 'list', payload: 'junk' });
    await vi.waitFor(() => expect(completed).toHaveLength(3));
    const byId = Object.fromEntries(completed.map((entry) => [entry.requestId, entry.result]));
    expect(byId.r1).toEqual({ Ok: null });
    expect(byId.r2).toEqual({
      Err: { message: '链路状态必须为 active 或 paused', code: 'APP_LINK_INVALID_REQUEST', type: 'app_link_error', status: 400, detail: null },
    });
    expect((byId.r3 as { Ok: LinkRecord[] }).Ok.map((link) => link.link_id)).toEqual(['mine']);
  });
});
