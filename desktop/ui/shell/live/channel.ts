// The page's one WebSocket to the device: heartbeat, staleness, reconnects and the frame routing.
import {
  attachFrame,
  cancelConversationFrame,
  cancelTopicFrame,
  chatFrame,
  pingFrame,
  resumeFrame,
  steerCancelFrame,
  steerFrame,
  submitFrame,
  type ChatInput,
  type ResumeInput,
  type SteerInput,
} from './frames';
import { conversationTraceId, rememberConversationTrace, takeChatTrace, traceparent } from './traces';

export const AUTH_LOST_CLOSE_CODE = 4401;
export const HEARTBEAT_MS = 25000;
export const STALE_AFTER_MS = 70000;
export const RECONNECT_DELAY_MS = 2000;
export const SEND_WAIT_MS = 5000;
export const SEND_POLL_MS = 25;
/** Recorded when the page itself drops a socket that went quiet. */
export const STALE_CLOSE_CODE = 1006;

const OPEN = 1;

export type Frame = Record<string, unknown>;
type Listener<T> = (value: T) => void;

export interface ChannelEnvironment {
  /** The device's socket address without credentials; empty when no device is chosen. */
  socketUrl(): string;
  deviceToken(): string;
  /** The hub token in relay mode, else empty. */
  relayHubToken(): string;
  openSocket(url: string): WebSocket;
  record(name: string, props: Record<string, unknown>, traceId?: string): void;
}

export function socketAddress(base: string, deviceToken: string, relayHubToken: string): string {
  const url = new URL(base);
  if (deviceToken) url.searchParams.set('token', deviceToken);
  if (relayHubToken) url.searchParams.set('mc', relayHubToken);
  return url.toString();
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export class LiveChannel {
  private socket: WebSocket | null = null;
  private connected = false;
  private started = false;
  private streak = 0;
  private epoch = 0;
  private openedUrl = '';
  private openedToken = '';
  private lastReceivedAt = 0;
  private pongSeen = false;
  private lostAt: number | null = null;
  private reconnectTimer: ReturnType<typeof setTimeout> | null = null;
  private heartbeatTimer: ReturnType<typeof setInterval> | null = null;
  private readonly chatListeners = new Set<Listener<Frame>>();
  private readonly eventListeners = new Set<Listener<Frame>>();
  private readonly statusListeners = new Set<Listener<boolean>>();
  private reResolveHook: () => void | Promise<void> = () => {};
  private authLostHook: () => void | Promise<void> = () => {};

  constructor(private readonly env: ChannelEnvironment) {}

  setReResolveHook(hook: () => void | Promise<void>): void {
    this.reResolveHook = hook;
  }

  setAuthLostHook(hook: () => void | Promise<void>): void {
    this.authLostHook = hook;
  }

  start(): void {
    if (this.started) return;
    this.started = true;
    this.connect();
  }

  /** Forced: a new epoch, the old socket detached and closed, a fresh connection. Only once started. */
  reconnect(): void {
    if (!this.started) return;
    this.epoch += 1;
    this.clearReconnectTimer();
    this.detachSocket();
    this.setConnected(false);
    this.connect();
  }

  /** Reconnects only when the device address or its token changed since the socket opened. */
  reconnectIfStale(): void {
    if (!this.started) return;
    if (this.env.socketUrl() !== this.openedUrl || this.env.deviceToken() !== this.openedToken) this.reconnect();
  }

  /** Stops everything (sign-out and tests); a later start connects again. */
  stop(): void {
    this.started = false;
    this.epoch += 1;
    this.clearReconnectTimer();
    this.detachSocket();
    this.lostAt = null;
    this.streak = 0;
    this.setConnected(false);
  }

  isConnected(): boolean {
    return this.connected;
  }

  /** True while a reconnect or heartbeat timer is pending (tests). */
  hasTimers(): boolean {
    return this.reconnectTimer !== null || this.heartbeatTimer !== null;
  }

  onChat(listener: Listener<Frame>): () => void {
    this.chatListeners.add(listener);
    return () => this.chatListeners.delete(listener);
  }

  onEvent(listener: Listener<Frame>): () => void {
    this.eventListeners.add(listener);
    return () => this.eventListeners.delete(listener);
  }

  onStatus(listener: Listener<boolean>): () => void {
    this.statusListeners.add(listener);
    listener(this.connected);
    return () => this.statusListeners.delete(listener);
  }

  submitTask(input: string, agentId?: string, userId?: string): boolean {
    return this.send(submitFrame(input, agentId, userId));
  }

  async sendChat(input: ChatInput, signal?: AbortSignal): Promise<boolean> {
    const trace = takeChatTrace();
    rememberConversationTrace(input.conv_id, trace.traceId);
    const attachCount = (input.attachments?.length ?? 0) + (input.images?.length ?? 0);
    this.env.record('session.send', { kind: 'chat', input_len: input.input.length, attach_count: attachCount, conv_id: input.conv_id }, trace.traceId);
    return this.sendWhenOpen(chatFrame(input, traceparent(trace)), signal, true);
  }

  async resumeChat(input: ResumeInput, signal?: AbortSignal): Promise<boolean> {
    const trace = takeChatTrace();
    rememberConversationTrace(input.conv_id, trace.traceId);
    const answerLength = typeof input.answer === 'string' ? input.answer.length : JSON.stringify(input.answer ?? '').length;
    this.env.record('session.send', { kind: 'resume', input_len: answerLength, attach_count: input.attachments?.length ?? 0, conv_id: input.conv_id }, trace.traceId);
    return this.sendWhenOpen(resumeFrame(input, traceparent(trace)), signal, true);
  }

  async attachChat(topicId: string): Promise<boolean> {
    this.env.record('session.send', { kind: 'attach', topic_id: topicId });
    return this.sendWhenOpen(attachFrame(topicId), undefined, false);
  }

  steerChat(input: SteerInput): boolean {
    this.env.record('session.send', { kind: 'steer', conv_id: input.conv_id }, conversationTraceId(input.conv_id));
    return this.send(steerFrame(input));
  }

  cancelSteer(convId: string, steerId: string, topicId?: string): boolean {
    return this.send(steerCancelFrame(convId, steerId, topicId));
  }

  cancelChat(convId: string): boolean {
    this.env.record('session.send', { kind: 'cancel', conv_id: convId }, conversationTraceId(convId));
    return this.send(cancelConversationFrame(convId));
  }

  cancelTopic(topicId: string): boolean {
    this.env.record('session.send', { kind: 'cancel', topic_id: topicId });
    return this.send(cancelTopicFrame(topicId));
  }

  private connect(): void {
    const base = this.env.socketUrl();
    if (!base) return;
    const token = this.env.deviceToken();
    this.openedUrl = base;
    this.openedToken = token;
    let socket: WebSocket;
    try {
      socket = this.env.openSocket(socketAddress(base, token, this.env.relayHubToken()));
    } catch {
      this.scheduleReconnect();
      return;
    }
    this.socket = socket;
    socket.onopen = () => this.socket === socket && this.handleOpen();
    socket.onclose = (event) => this.socket === socket && this.handleClose(event.code);
    socket.onerror = () => this.socket === socket && closeQuietly(socket);
    socket.onmessage = (event) => this.socket === socket && this.handleFrame(event.data);
  }

  private handleOpen(): void {
    if (this.lostAt !== null) {
      this.env.record('net.ws', { state: 'reconnected', attempt: this.streak, offline_ms: Date.now() - this.lostAt });
      this.lostAt = null;
    }
    this.startHeartbeat();
    this.streak = 0;
    this.setConnected(true);
  }

  private handleClose(code: number): void {
    this.stopHeartbeat();
    this.socket = null;
    const authLost = code === AUTH_LOST_CLOSE_CODE;
    if (this.connected) {
      this.lostAt = Date.now();
      this.env.record('net.ws', { state: authLost ? 'auth_lost' : 'closed', code });
    }
    this.setConnected(false);
    if (authLost) {
      runHook(this.authLostHook);
      return;
    }
    this.scheduleReconnect();
  }

  private handleFrame(data: unknown): void {
    // Any frame proves the peer alive, binary or unreadable keep-alives included.
    this.lastReceivedAt = Date.now();
    if (typeof data !== 'string') return;
    let frame: unknown;
    try {
      frame = JSON.parse(data);
    } catch {
      return;
    }
    if (typeof frame !== 'object' || frame === null || Array.isArray(frame)) return;
    const record = frame as Frame;
    if (record.type === 'pong') {
      this.pongSeen = true;
      return;
    }
    const listeners = typeof record.conv_id === 'string' ? this.chatListeners : this.eventListeners;
    for (const listener of [...listeners]) {
      try {
        listener(record);
      } catch (error) {
        console.error('live channel listener failed', error);
      }
    }
  }

  private startHeartbeat(): void {
    this.stopHeartbeat();
    this.lastReceivedAt = Date.now();
    this.pongSeen = false;
    this.heartbeatTimer = setInterval(() => this.beat(), HEARTBEAT_MS);
  }

  private beat(): void {
    if (this.pongSeen && Date.now() - this.lastReceivedAt > STALE_AFTER_MS) {
      this.env.record('net.ws', { state: 'stale' });
      // A quiet peer may never finish the closing handshake: drop the socket here and now.
      const socket = this.socket;
      this.socket = null;
      if (socket) {
        detach(socket);
        closeQuietly(socket);
      }
      this.handleClose(STALE_CLOSE_CODE);
      return;
    }
    this.send(pingFrame());
  }

  private stopHeartbeat(): void {
    if (this.heartbeatTimer !== null) clearInterval(this.heartbeatTimer);
    this.heartbeatTimer = null;
  }

  private scheduleReconnect(): void {
    if (this.reconnectTimer !== null) return;
    this.streak += 1;
    if (this.streak % 3 === 2) runHook(this.reResolveHook);
    this.reconnectTimer = setTimeout(() => {
      this.reconnectTimer = null;
      if (this.started) this.connect();
    }, RECONNECT_DELAY_MS);
  }

  private clearReconnectTimer(): void {
    if (this.reconnectTimer !== null) clearTimeout(this.reconnectTimer);
    this.reconnectTimer = null;
  }

  private detachSocket(): void {
    this.stopHeartbeat();
    const socket = this.socket;
    this.socket = null;
    if (!socket) return;
    detach(socket);
    closeQuietly(socket);
  }

  private setConnected(connected: boolean): void {
    if (this.connected === connected) return;
    this.connected = connected;
    for (const listener of [...this.statusListeners]) listener(connected);
  }

  private isOpen(): boolean {
    return this.socket !== null && this.socket.readyState === OPEN;
  }

  /** Writes a frame on an open socket; false when it could not be written. */
  private send(frame: Frame): boolean {
    if (!this.isOpen()) return false;
    try {
      this.socket!.send(JSON.stringify(frame));
      return true;
    } catch {
      return false;
    }
  }

  private async sendWhenOpen(frame: Frame, signal: AbortSignal | undefined, guardEpoch: boolean): Promise<boolean> {
    this.reconnectIfStale();
    const epoch = this.epoch;
    const deadline = Date.now() + SEND_WAIT_MS;
    const givenUp = () => signal?.aborted === true || (guardEpoch && this.epoch !== epoch);
    while (!this.isOpen()) {
      if (givenUp() || Date.now() >= deadline) return false;
      await sleep(SEND_POLL_MS);
    }
    return givenUp() ? false : this.send(frame);
  }
}

/** Hooks belong to other layers: their failures never stop the channel. */
function runHook(hook: () => void | Promise<void>): void {
  try {
    void Promise.resolve(hook()).catch(() => undefined);
  } catch {
    // ignored, as above
  }
}

function detach(socket: WebSocket): void {
  socket.onopen = socket.onclose = socket.onerror = socket.onmessage = null;
}

function closeQuietly(socket: WebSocket): void {
  try {
    socket.close();
  } catch {
    // already closed
  }
}
