import { failureText } from '../../shell/errors';
import { mayCarryPassword } from './rescueApi';
import { authFrame, readStatusFrame, resizeFrame } from './terminalFrames';

export type TerminalState =
  | { kind: 'connecting' }
  | { kind: 'authing' }
  | { kind: 'open' }
  | { kind: 'auth-failed' }
  | { kind: 'error'; text: string }
  | { kind: 'closed' };

/** Where output goes and where the size comes from (the terminal emulator, or a test double). */
export interface TerminalScreen {
  write(data: string | Uint8Array): void;
  size(): { cols: number; rows: number };
}

export interface RescueTerminal {
  /** A keystroke's text, sent as UTF-8 in a binary frame once signed in. */
  type(text: string): void;
  /** The screen changed size. */
  resized(): void;
  close(): void;
}

export interface RescueTerminalOptions {
  socketUrl: string;
  password: string;
  screen: TerminalScreen;
  onState(state: TerminalState): void;
  createSocket?: (url: string) => WebSocket;
}

export const INSECURE_SOCKET_TEXT = '中枢连接未加密(ws://),为保护连接密码已拒绝连接';
export const SOCKET_ERROR_TEXT = '连接出错';
const OPEN = 1;

export function stateText(state: TerminalState): string {
  switch (state.kind) {
    case 'open':
      return '已连接';
    case 'connecting':
    case 'authing':
      return '连接中…';
    case 'auth-failed':
      return '密码错误';
    case 'error':
      return state.text || SOCKET_ERROR_TEXT;
    default:
      return '已断开';
  }
}

const idle: RescueTerminal = { type() {}, resized() {}, close() {} };

/** Opens the hub's rescue socket, signs in with the password once and relays terminal bytes. No reconnect. */
export function openRescueTerminal(options: RescueTerminalOptions): RescueTerminal {
  let state: TerminalState = { kind: 'connecting' };
  let closing = false;
  // held only until the auth frame is sent
  let password = options.password;
  const move = (next: TerminalState) => {
    state = next;
    options.onState(next);
  };
  move(state);

  if (!mayCarryPassword(options.socketUrl)) {
    password = '';
    move({ kind: 'error', text: INSECURE_SOCKET_TEXT });
    return idle;
  }
  let socket: WebSocket;
  try {
    socket = (options.createSocket ?? ((url) => new WebSocket(url)))(options.socketUrl);
  } catch (failure) {
    password = '';
    move({ kind: 'error', text: failureText(failure, '') });
    return idle;
  }
  socket.binaryType = 'arraybuffer';

  const sendSize = () => {
    if (state.kind !== 'open' || socket.readyState !== OPEN) return;
    const { cols, rows } = options.screen.size();
    socket.send(resizeFrame(Math.max(2, cols), Math.max(1, rows)));
  };

  socket.onopen = () => {
    move({ kind: 'authing' });
    socket.send(authFrame(password));
    password = '';
  };
  socket.onmessage = (event: MessageEvent) => {
    if (typeof event.data !== 'string') {
      if (event.data instanceof ArrayBuffer) options.screen.write(new Uint8Array(event.data));
      return;
    }
    const status = readStatusFrame(event.data);
    if (!status) {
      options.screen.write(event.data);
    } else if (status.type === 'auth-ok') {
      move({ kind: 'open' });
      sendSize();
    } else if (status.type === 'auth-fail') {
      move({ kind: 'auth-failed' });
      closing = true;
      socket.close();
    }
  };
  socket.onerror = () => {
    if (!closing) move({ kind: 'error', text: SOCKET_ERROR_TEXT });
  };
  socket.onclose = () => {
    password = '';
    // a password or connection failure stays on screen when the close follows
    if (state.kind !== 'auth-failed' && state.kind !== 'error') move({ kind: 'closed' });
  };

  const encoder = new TextEncoder();
  return {
    type(text) {
      if (state.kind === 'open' && socket.readyState === OPEN) socket.send(encoder.encode(text));
    },
    resized: sendSize,
    close() {
      closing = true;
      password = '';
      socket.close();
    },
  };
}
