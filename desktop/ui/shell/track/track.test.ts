import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clickProperties, allowRepeat } from './autoTrack';
import { maskText, shortStack, withoutQuery } from './mask';
import { normalisePath } from './normalisePath';
import { BATCH_BYTES_LIMIT, PENDING_KEY, SENT_KEY, UsageQueue, backoffMs, type UsageRecord } from './queue';
import { UsageRecorder } from './recorder';

describe('masking', () => {
  it.each([
    ['Authorization: Bearer abc.def-123 failed', 'Authorization: Bearer *** failed'],
    ['key sk-AbCdEf123456 bad', 'key *** bad'],
    ['ak-12345678_x', '***'],
    ['jwt eyJhbGciOi.eyJzdWIiOjF9.sig_part ok', 'jwt *** ok'],
    ['call 13812345678 now', 'call *** now'],
    ['id 12345678901234', 'id 12345678901234'],
    ['ws://h/ws?token=dev-1&mc=hub-2', 'ws://h/ws?token=***&mc=***'],
    ['password=x&passwd=y&secret=z&api_key=k', 'password=***&passwd=***&secret=***&api_key=***'],
    ['see www.example.com', 'see www.example.com'],
  ])('%s', (input, expected) => expect(maskText(input)).toBe(expected));

  it('cuts to 128 after masking, keeps 5 stack lines and strips queries', () => {
    expect(maskText('x'.repeat(300))).toHaveLength(128);
    expect(shortStack('1\n2\n3\n4\n5\n6\n7')).toBe('1\n2\n3\n4\n5');
    expect(withoutQuery('http://d/api/files/1/raw?mc=t#x')).toBe('http://d/api/files/1/raw');
  });
});

describe('path normalisation', () => {
  it.each([
    ['/api/topics/123/messages', '/api/topics/:id/messages'],
    ['http://d:8080/api/agents/deadbeef01?x=1', '/api/agents/:id'],
    ['/api/x/123e4567-e89b-12d3-a456-426614174000', '/api/x/:id'],
    ['/api/kb/abcdefghijklmnopqrstuvwxyz', '/api/kb/:id'],
    ['/api/files/%E6%96%87%E4%BB%B6', '/api/files/:id'],
    ['/api/agents/boss', '/api/agents/boss'],
  ])('%s → %s', (url, expected) => expect(normalisePath(url, 'http://d/')).toBe(expected));
});

describe('click properties', () => {
  it.each([
    ['<nav data-track="side"><button id="t">首页</button></nav>', { role: 'button', path: 'side', text: '首页', target: '首页' }],
    ['<div data-track="a"><div data-track="b"><a id="t" data-track="c">x</a></div></div>', { role: 'a', path: 'a>b>c', target: 'c' }],
    ['<div data-track-mask><div id="t" role="tab" aria-label="私密">13800000000</div></div>', { role: 'tab', path: '', target: '私密' }],
    ['<button id="t">a very long label that runs on</button>', { role: 'button', path: '', target: 'button' }],
  ])('%s', (html, expected) => {
    document.body.innerHTML = html;
    expect(clickProperties(document.getElementById('t')!, 'home')).toEqual({ ...expected, page: 'home' });
  });

  it('limits repeats to 5 per minute', () => {
    const at = 1_000_000;
    const allowed = Array.from({ length: 7 }, (_, i) => allowRepeat('error.js', 'boom', at + i));
    expect(allowed).toEqual([true, true, true, true, true, false, false]);
    expect(allowRepeat('error.js', 'boom', at + 61000)).toBe(true);
  });
});

describe('usage recorder', () => {
  let token = 'dev';
  const queued: UsageRecord[] = [];
  const recorder = () =>
    new UsageRecorder({
      hasDeviceToken: () => token !== '',
      oem: () => 'quillmar',
      platform: () => 'web',
      recentTraceId: () => undefined,
      enqueue: (r) => queued.push(r),
    });

  beforeEach(() => {
    vi.useFakeTimers();
    token = 'dev';
    queued.length = 0;
  });
  afterEach(() => vi.useRealTimers());

  it('keeps catalogued scalar properties, masks every text and adds oem', () => {
    recorder().record('net.http', { path: '/a?token=s', status: 500, error: 'Bearer xyz', body: 'secret', nested: {}, page: 'home', code: { a: 1 } }, 'trace-1');
    expect(queued[0]).toMatchObject({
      name: 'net.http',
      props: { path: '/a?token=***', status: 500, error: 'Bearer ***', page: 'home', oem: 'quillmar' },
      client_version: '2.2.2',
      platform: 'web',
      trace_id: 'trace-1',
    });
    expect(Object.keys(queued[0])).toEqual(['event_id', 'name', 'props', 'session_id', 'client_version', 'platform', 'trace_id', 'occurred_at']);
    expect(queued[0].props).not.toHaveProperty('body');
  });

  it('records nothing while signed out', () => {
    token = '';
    recorder().record('nav.click', { target: 'home' });
    expect(queued).toHaveLength(0);
  });

  it('refuses the 3001st event in an hour and reports the count later', () => {
    const r = recorder();
    for (let i = 0; i < 3002; i++) r.record('nav.click', { target: 'x' });
    expect(queued).toHaveLength(3000);
    vi.advanceTimersByTime(60 * 60 * 1000);
    r.record('nav.click', { target: 'y' });
    expect(queued.slice(-2).map((e) => [e.name, e.props.count ?? e.props.target])).toEqual([
      ['track.dropped', 2],
      ['nav.click', 'y'],
    ]);
  });
});

describe('usage queue', () => {
  let token: string;
  let stored: Record<string, string>;
  let post: ReturnType<typeof vi.fn>;

  const event = (i: number, extra = ''): UsageRecord => ({
    event_id: `e${i}`,
    name: 'nav.click',
    props: { target: `t${i}${extra}` },
    session_id: 's',
    client_version: '2.2.2',
    platform: 'web',
    occurred_at: '2026-12-17T00:00:00.000Z',
  });

  function queue(poster = post) {
    return new UsageQueue({
      post: poster as unknown as (events: UsageRecord[]) => Promise<void>,
      hasDeviceToken: () => token !== '',
      read: (k) => stored[k] ?? null,
      write: (k, v) => void (stored[k] = v),
      remove: (k) => void delete stored[k],
    });
  }
  const sentIds = () => post.mock.calls.map((c) => (c[0] as UsageRecord[]).map((e) => e.event_id));

  beforeEach(() => {
    vi.useFakeTimers();
    token = 'dev';
    stored = {};
    post = vi.fn(async () => undefined);
  });
  afterEach(() => vi.useRealTimers());

  it('flushes 10 s after the first event, or at once at 20', async () => {
    const q = queue();
    q.add(event(1));
    await vi.advanceTimersByTimeAsync(9999);
    expect(post).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(sentIds()).toEqual([['e1']]);
    for (let i = 0; i < 20; i++) q.add(event(i));
    await vi.advanceTimersByTimeAsync(0);
    expect(sentIds()[1]).toHaveLength(20);
  });

  it('posts batches of 100 and keeps at most the newest 500', async () => {
    post.mockRejectedValueOnce(new Error('down'));
    const q = queue();
    for (let i = 0; i < 19; i++) q.add(event(i));
    await vi.advanceTimersByTimeAsync(10000); // first flush fails: back-off from now on
    for (let i = 19; i < 620; i++) q.add(event(i));
    expect(q.size).toBe(500);
    await vi.advanceTimersByTimeAsync(30000);
    expect(sentIds().slice(1).map((ids) => ids.length)).toEqual([100, 100, 100, 100, 100]);
    expect(sentIds()[1][0]).toBe('e120');
  });

  it('backs off 30 s, 60 s, … up to 5 minutes', async () => {
    expect([1, 2, 3, 4, 5, 6].map(backoffMs)).toEqual([30000, 60000, 120000, 240000, 300000, 300000]);
    post.mockRejectedValue(new Error('down'));
    const q = queue();
    q.add(event(1));
    await vi.advanceTimersByTimeAsync(10000);
    await vi.advanceTimersByTimeAsync(29999);
    expect(post).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(post).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(60000);
    expect(post).toHaveBeenCalledTimes(3);
    post.mockResolvedValue(undefined);
    await vi.advanceTimersByTimeAsync(120000);
    expect(q.size).toBe(0);
  });

  it('splits a batch that would pass the keepalive limit', async () => {
    const q = queue();
    const big = 'x'.repeat(1500);
    for (let i = 0; i < 100; i++) q.add(event(i, big));
    await vi.advanceTimersByTimeAsync(0);
    const sizes = post.mock.calls.map((c) => new TextEncoder().encode(JSON.stringify({ events: c[0] })).length);
    expect(sizes.length).toBeGreaterThan(1);
    expect(sizes.every((s) => s <= BATCH_BYTES_LIMIT)).toBe(true);
    expect(sentIds().flat()).toHaveLength(100);
  });

  it('discards a batch flushed without a device token', async () => {
    const q = queue();
    q.add(event(1));
    token = '';
    await vi.advanceTimersByTimeAsync(10000);
    expect(post).not.toHaveBeenCalled();
    expect(q.size).toBe(0);
  });

  it('stores unsent events on page hide and restores them first on the next page', async () => {
    post.mockRejectedValue(new Error('down'));
    const first = queue();
    first.add(event(1));
    first.add(event(2));
    first.persistAndFlush();
    expect(JSON.parse(stored[PENDING_KEY]).map((e: UsageRecord) => e.event_id)).toEqual(['e1', 'e2']);
    await vi.advanceTimersByTimeAsync(0); // the hide-time post fails
    expect(stored[SENT_KEY]).toBeUndefined();
    post.mockReset().mockResolvedValue(undefined);
    const next = queue();
    next.add(event(3));
    next.restore();
    expect(stored[PENDING_KEY]).toBeUndefined();
    await vi.advanceTimersByTimeAsync(10000);
    expect(sentIds()).toEqual([['e1', 'e2', 'e3']]);
  });

  // 105 events wait as the first page goes away: 100 leave in a kept-alive post, 5 wait behind it.
  const ids = (from: number, to: number) => Array.from({ length: to - from }, (_, i) => `e${from + i}`);
  it.each([
    ['the post succeeds while the page is still there', async () => undefined, []],
    ['the page is gone before the answer', () => new Promise<void>(() => undefined), ids(100, 105)],
    ['the post fails', async () => Promise.reject(new Error('down')), ids(0, 105)],
  ])('across a reload no event is posted twice and none is lost: %s', async (_, firstAnswer, nextPageSends) => {
    const firstPost = vi.fn(firstAnswer).mockRejectedValueOnce(new Error('down'));
    const first = queue(firstPost as unknown as typeof post);
    for (let i = 0; i < 105; i++) first.add(event(i)); // the flush at 20 fails: all wait in back-off
    await vi.advanceTimersByTimeAsync(0);
    first.persistAndFlush();
    await vi.advanceTimersByTimeAsync(0);
    const next = queue();
    next.restore();
    await vi.advanceTimersByTimeAsync(10000);
    expect(sentIds().flat()).toEqual(nextPageSends);
    expect(stored).toEqual({});
  });

  it('a post still on its way when the page hides is saved with the rest', async () => {
    const first = queue(vi.fn(() => new Promise<void>(() => undefined)) as unknown as typeof post);
    first.add(event(1));
    await vi.advanceTimersByTimeAsync(10000); // e1 leaves and never answers
    first.add(event(2));
    first.persistAndFlush();
    expect(JSON.parse(stored[PENDING_KEY]).map((e: UsageRecord) => e.event_id)).toEqual(['e1', 'e2']);
  });

  it('reads a corrupt stored list as absent', () => {
    stored[PENDING_KEY] = '{not json';
    const q = queue();
    q.restore();
    expect(q.size).toBe(0);
    expect(stored[PENDING_KEY]).toBeUndefined();
  });
});
