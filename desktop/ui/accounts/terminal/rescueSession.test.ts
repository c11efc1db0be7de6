import { describe, expect, it, vi } from 'vitest';
import { DEFAULT_FALLBACK_TEXT } from '../../shell/errors';
import { mayCarryPassword } from './rescueApi';
import { INSECURE_SOCKET_TEXT, type TerminalState, openRescueTerminal, stateText } from './rescueSession';
import { readStatusFrame } from './terminalFrames';

class FakeSocket {
  binaryType = 'blob';
  readyState = 0;
  sent: Array<string | Uint8Array> = [];
  closed = false;
  onopen: (() => void) | null = null;
  onmessage: ((event: { data: unknown }) => void) | null = null;
  onerror: (() => void) | null = null;
  onclose: (() => void) | null = null;
  send(data: string | Uint8Array) {
    this.sent.push(data);
  }
  close() {
    this.closed = true;
  }
  open() {
    this.readyState = 1;
    this.onopen?.();
  }
  receive(data: unknown) {
    this.onmessage?.({ data });
  }
}

function start(socketUrl = 'wss://hub.test/api/rescue/dev_1/terminal/ws?mc=t') {
  const socket = new FakeSocket();
  const written: Array<string | Uint8Array> = [];
  const states: TerminalState[] = [];
  const createSocket = vi.fn(() => socket as unknown as WebSocket);
  const terminal = openRescueTerminal({
    socketUrl,
    password: 'pw-1',
    screen: { write: (data) => written.push(data), size: () => ({ cols: 1, rows: 0 }) },
    onState: (state) => states.push(state),
    createSocket,
  });
  const last = () => states[states.length - 1];
  return { socket, written, states, last, terminal, createSocket };
}

describe('terminal frames', () => {
  it.each([
    ['{"type":"auth-ok"}', 'auth-ok'],
    ['{"type":"note","x":1}', 'note'],
    ['42', null],
    ['true', null],
    ['null', null],
    ['"auth-ok"', null],
    ['[{"type":"auth-ok"}]', null],
    ['{"type":7}', null],
    ['{"kind":"auth-ok"}', null],
    ['ls -la\r\n', null],
    ['{broken', null],
  ])('%j is a status frame: %j', (text, type) => {
    expect(readStatusFrame(text)?.type ?? null).toBe(type);
  });

  it.each([
    ['wss://hub.example.com/x', true],
    ['ws://127.0.0.1:9000/x', true],
    ['ws://127.8.0.1/x', true],
    ['ws://localhost:1/x', true],
    ['ws://[::1]:1/x', true],
    ['ws://hub.example.com/x', false],
    ['ws://192.168.1.2/x', false],
    ['ws://127.0.0.1.example.com/x', false],
    ['http://127.0.0.1/x', false],
    ['not a url', false],
  ])('a password may travel to %s: %s', (url, ok) => {
    expect(mayCarryPassword(url)).toBe(ok);
  });
});

describe('rescue terminal session', () => {
  it('signs in once open, sizes the terminal after auth-ok and sends keystrokes as binary UTF-8', () => {
    const { socket, states, last, terminal } = start();
    expect(socket.binaryType).toBe('arraybuffer');
    expect(stateText(last())).toBe('连接中…');
    terminal.type('x');
    socket.open();
    expect(last().kind).toBe('authing');
    expect(JSON.parse(socket.sent[0] as string)).toEqual({ type: 'auth', password: 'pw-1' });
    socket.receive('{"type":"auth-ok"}');
    expect(stateText(last())).toBe('已连接');
    expect(JSON.parse(socket.sent[1] as string)).toEqual({ type: 'resize', cols: 2, rows: 1 });
    terminal.type('é\r');
    expect(ArrayBuffer.isView(socket.sent[2])).toBe(true);
    expect(Array.from(socket.sent[2] as Uint8Array)).toEqual([0xc3, 0xa9, 0x0d]);
    expect(socket.sent).toHaveLength(3);
    expect(states.map((state) => state.kind)).toEqual(['connecting', 'authing', 'open']);
  });

  it('writes binary frames and non-status text to the screen and drops other status frames', () => {
    const { socket, written } = start();
    socket.open();
    socket.receive('{"type":"auth-ok"}');
    socket.receive(new Uint8Array([104, 105]).buffer);
    socket.receive('42');
    socket.receive('plain text');
    socket.receive('{"type":"heartbeat"}');
    socket.receive('{"no":"type"}');
    expect(written).toEqual([new Uint8Array([104, 105]), '42', 'plain text', '{"no":"type"}']);
  });

  it('a wrong password shows "密码错误", closes the socket and never reconnects', () => {
    const { socket, last, createSocket } = start();
    socket.open();
    socket.receive('{"type":"auth-fail"}');
    expect(socket.closed).toBe(true);
    socket.onerror?.();
    socket.onclose?.();
    expect(stateText(last())).toBe('密码错误');
    expect(createSocket).toHaveBeenCalledTimes(1);
  });

  it('keeps an error visible when the close follows', () => {
    const { socket, last } = start();
    socket.onerror?.();
    socket.onclose?.();
    expect(last()).toEqual({ kind: 'error', text: '连接出错' });
    expect(stateText(last())).toBe('连接出错');
  });

  it('ends "已断开" on a plain close, and an error after leaving is ignored', () => {
    const { socket, last, terminal } = start();
    socket.open();
    socket.receive('{"type":"auth-ok"}');
    socket.onclose?.();
    expect(stateText(last())).toBe('已断开');
    terminal.close();
    socket.onerror?.();
    expect(last().kind).toBe('closed');
  });

  it('never sends the password over ws: to a host other than this machine', () => {
    const { createSocket, last } = start('ws://hub.example.com/api/rescue/dev_1/terminal/ws?mc=t');
    expect(createSocket).not.toHaveBeenCalled();
    expect(last()).toEqual({ kind: 'error', text: INSECURE_SOCKET_TEXT });
  });

  it('reports a socket that cannot be created in the general failure text, not the engine\'s', () => {
    const states: TerminalState[] = [];
    openRescueTerminal({
      socketUrl: 'wss://hub.test/x',
      password: 'pw',
      screen: { write() {}, size: () => ({ cols: 80, rows: 24 }) },
      onState: (state) => states.push(state),
      createSocket: () => {
        throw new SyntaxError('bad socket address');
      },
    });
    expect(states[states.length - 1]).toEqual({ kind: 'error', text: DEFAULT_FALLBACK_TEXT });
  });
});
