import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LiveChannel, type ChannelEnvironment } from './channel';
import { resetTraces, startClickTrace } from './traces';

class FakeSocket {
  static all: FakeSocket[] = [];
  readyState = 0;
  sent: Record<string, unknown>[] = [];
  closed = false;
  onopen: (() => void) | null = null;
  onclose: ((event: { code: number }) => void) | null = null;
  onerror: (() => void) | null = null;
  onmessage: ((event: { data: unknown }) => void) | null = null;
  constructor(readonly url: string) {
    FakeSocket.all.push(this);
  }
  send(data: string) {
    this.sent.push(JSON.parse(data));
  }
  close() {
    this.closed = true;
  }
  open() {
    this.readyState = 1;
    this.onopen?.();
  }
  drop(code = 1006) {
    this.readyState = 3;
    this.onclose?.({ code });
  }
  receive(frame: unknown) {
    this.onmessage?.({ data: typeof frame === 'string' ? frame : JSON.stringify(frame) });
  }
  receiveRaw(data: unknown) {
    this.onmessage?.({ data });
  }
}

const latest = () => FakeSocket.all[FakeSocket.all.length - 1];

function setup(overrides: Partial<ChannelEnvironment> = {}) {
  const env = {
    url: 'ws://127.0.0.1:8080/ws',
    token: 'dev-1',
    hub: '',
  };
  const records: { name: string; props: Record<string, unknown>; traceId?: string }[] = [];
  const channel = new LiveChannel({
    socketUrl: () => env.url,
    deviceToken: () => env.token,
    relayHubToken: () => env.hub,
    openSocket: (url) => new FakeSocket(url) as unknown as WebSocket,
    record: (name, props, traceId) => records.push({ name, props, traceId }),
    ...overrides,
  });
  const reResolve = vi.fn();
  const authLost = vi.fn();
  channel.setReResolveHook(reResolve);
  channel.setAuthLostHook(authLost);
  return { channel, env, records, reResolve, authLost };
}

beforeEach(() => {
  vi.useFakeTimers();
  FakeSocket.all = [];
  resetTraces();
});
afterEach(() => vi.useRealTimers());

describe('live channel', () => {
  it.each([
    ['direct', '', 'ws://127.0.0.1:8080/ws?token=dev-1'],
    ['relay', 'hub-9', 'ws://127.0.0.1:8080/ws?token=dev-1&mc=hub-9'],
  ])('connects with the credentials of the %s route', (_, hub, expected) => {
    const { channel, env } = setup();
    env.hub = hub;
    channel.start();
    channel.start();
    expect(FakeSocket.all.map((s) => s.url)).toEqual([expected]);
  });

  it('opens nothing without a socket address', () => {
    const { channel, env } = setup();
    env.url = '';
    channel.start();
    expect(FakeSocket.all).toHaveLength(0);
  });

  it('pings every 25 s and tells status listeners', () => {
    const { channel } = setup();
    const status: boolean[] = [];
    channel.onStatus((s) => status.push(s));
    channel.start();
    latest().open();
    vi.advanceTimersByTime(25000);
    expect(latest().sent).toEqual([{ type: 'ping' }]);
    vi.advanceTimersByTime(50000);
    expect(latest().sent).toHaveLength(3);
    expect(status).toEqual([false, true]);
    expect(channel.isConnected()).toBe(true);
  });

  it('never calls a peer stale before it answered a ping', () => {
    const { channel } = setup();
    channel.start();
    latest().open();
    vi.advanceTimersByTime(10 * 60000);
    expect(FakeSocket.all).toHaveLength(1);
    expect(channel.isConnected()).toBe(true);
  });

  it('drops a socket silent for 70 s after a pong and reconnects 2 s later', () => {
    const { channel, records } = setup();
    channel.start();
    const first = latest();
    first.open();
    vi.advanceTimersByTime(25000);
    first.receive({ type: 'pong' });
    vi.advanceTimersByTime(75000); // beats at 50 s and 75 s: 75 s after the pong is stale
    expect(records.map((r) => r.props.state)).toEqual(['stale', 'closed']);
    expect(first.closed).toBe(true);
    expect(channel.isConnected()).toBe(false);
    vi.advanceTimersByTime(2000);
    expect(FakeSocket.all).toHaveLength(2);
    latest().open();
    expect(records[2]).toMatchObject({ name: 'net.ws', props: { state: 'reconnected', attempt: 1 } });
  });

  it.each([
    ['binary', new ArrayBuffer(2)],
    ['a blob', new Blob(['x'])],
    ['non-JSON text', 'keep-alive'],
    ['a JSON scalar', '42'],
  ])('%s frames keep the channel fresh', (_, data) => {
    const { channel, records } = setup();
    channel.start();
    const socket = latest();
    socket.open();
    vi.advanceTimersByTime(25000);
    socket.receive({ type: 'pong' });
    for (let elapsed = 0; elapsed < 200000; elapsed += 20000) {
      vi.advanceTimersByTime(20000);
      socket.receiveRaw(data);
    }
    expect(records).toEqual([]);
    expect(FakeSocket.all).toHaveLength(1);
    expect(channel.isConnected()).toBe(true);
  });

  it('reconnects after a drop and runs the re-resolve hook on the 2nd and 5th failure', () => {
    const { channel, reResolve } = setup();
    channel.start();
    const streakAtResolve: number[] = [];
    reResolve.mockImplementation(() => streakAtResolve.push(FakeSocket.all.length));
    for (let failure = 1; failure <= 5; failure++) {
      latest().drop();
      vi.advanceTimersByTime(1999);
      expect(FakeSocket.all).toHaveLength(failure);
      vi.advanceTimersByTime(1);
      expect(FakeSocket.all).toHaveLength(failure + 1);
    }
    expect(reResolve).toHaveBeenCalledTimes(2);
    expect(streakAtResolve).toEqual([2, 5]);
  });

  it('an open connection resets the streak', () => {
    const { channel, reResolve } = setup();
    channel.start();
    latest().drop();
    vi.advanceTimersByTime(2000);
    latest().open();
    latest().drop();
    vi.advanceTimersByTime(2000);
    expect(reResolve).not.toHaveBeenCalled();
  });

  it('4401 calls the auth-lost hook and leaves no timer running', async () => {
    const { channel, records, authLost } = setup();
    channel.start();
    latest().open();
    latest().drop(4401);
    await Promise.resolve();
    await Promise.resolve();
    expect(authLost).toHaveBeenCalledOnce();
    expect(records).toEqual([{ name: 'net.ws', props: { state: 'auth_lost', code: 4401 }, traceId: undefined }]);
    expect(channel.hasTimers()).toBe(false);
    vi.advanceTimersByTime(60000);
    expect(FakeSocket.all).toHaveLength(1);
  });

  it('nothing reconnects before start; reconnectIfStale only when the address or token changed', () => {
    const { channel, env } = setup();
    channel.reconnectIfStale();
    channel.reconnect();
    expect(FakeSocket.all).toHaveLength(0);
    channel.start();
    channel.reconnectIfStale();
    expect(FakeSocket.all).toHaveLength(1);
    env.token = 'dev-2';
    channel.reconnectIfStale();
    expect(FakeSocket.all).toHaveLength(2);
    expect(FakeSocket.all[0].closed).toBe(true);
    expect(latest().url).toContain('token=dev-2');
  });

  it('routes frames: conv_id to chat, others to events, junk and pong nowhere', () => {
    const { channel } = setup();
    const chat = vi.fn();
    const events = vi.fn();
    channel.onChat(chat);
    const off = channel.onEvent(events);
    channel.start();
    latest().open();
    latest().receive({ type: 'delta', conv_id: 'c1' });
    latest().receive({ type: 'task_done', task_id: 't' });
    latest().receive('not json');
    latest().receive({ type: 'pong' });
    latest().receive({ type: 'x', conv_id: 7 });
    expect(chat.mock.calls.map((c) => c[0].conv_id)).toEqual(['c1']);
    expect(events.mock.calls.map((c) => c[0].type)).toEqual(['task_done', 'x']);
    off();
    latest().receive({ type: 'task_done' });
    expect(events).toHaveBeenCalledTimes(2);
  });

  it('sendChat waits for the socket and fills the defaults and the traceparent', async () => {
    const { channel } = setup();
    channel.start();
    const sent = channel.sendChat({ conv_id: 'c1', input: 'hi', images: [1], attachments: [2, 3] });
    await vi.advanceTimersByTimeAsync(100);
    latest().open();
    await vi.advanceTimersByTimeAsync(25);
    await expect(sent).resolves.toBe(true);
    const frame = latest().sent[0];
    expect(frame).toMatchObject({ type: 'chat', conv_id: 'c1', topic_id: '', agent_id: 'default', user_id: 'default', deep_thinking: true, history: [] });
    expect(frame.traceparent).toMatch(/^00-[0-9a-f]{32}-[0-9a-f]{16}-01$/);
    expect(frame).not.toHaveProperty('clear_connection_ids');
  });

  it.each([
    ['gives up after 5 s', async (_c: LiveChannel, _a: AbortController) => vi.advanceTimersByTimeAsync(5100)],
    ['gives up on abort', async (_c: LiveChannel, a: AbortController) => { a.abort(); await vi.advanceTimersByTimeAsync(50); }],
    ['gives up when the epoch changes', async (c: LiveChannel) => { c.reconnect(); await vi.advanceTimersByTimeAsync(50); latest().open(); await vi.advanceTimersByTimeAsync(50); }],
  ])('sendChat %s', async (_, act) => {
    const { channel } = setup();
    channel.start();
    const abort = new AbortController();
    const sent = channel.sendChat({ conv_id: 'c', input: 'x' }, abort.signal);
    await act(channel, abort);
    await expect(sent).resolves.toBe(false);
    expect(FakeSocket.all.every((s) => s.sent.length === 0)).toBe(true);
  });

  it('a chat right after a tracked click reuses its trace once', async () => {
    const { channel, records } = setup();
    channel.start();
    latest().open();
    const clickTrace = startClickTrace();
    await channel.sendChat({ conv_id: 'a', input: 'one' });
    await channel.sendChat({ conv_id: 'b', input: 'two' });
    const [first, second] = latest().sent.map((f) => String(f.traceparent).split('-')[1]);
    expect(first).toBe(clickTrace);
    expect(second).not.toBe(clickTrace);
    expect(records.filter((r) => r.name === 'session.send').map((r) => r.traceId)).toEqual([first, second]);
    channel.cancelChat('a');
    expect(records[records.length - 1]).toMatchObject({ props: { kind: 'cancel', conv_id: 'a' }, traceId: first });
  });
});
