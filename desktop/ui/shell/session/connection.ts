import { cutTrailingSlash, deviceIdFromRelayBase, socketUrlForBase } from '../device/baseUrl';
import { deviceDevelopmentBase, hubBase, liveSocketOverride } from './buildSettings';
import { readStored, removeStored, writeOrRemove, writeStored } from './storage';

export const BASE_KEY = 'device.apiBase';
export const RELAY_KEY = 'device.relay';
export const DEVICE_ID_KEY = 'device.id';

type Listener = () => void;

/** Which device the page talks to. Memory mirrors storage; listeners hear every change synchronously. */
class Connection {
  private base = '';
  private socketUrl = '';
  private readonly listeners = new Set<Listener>();

  constructor() {
    this.load();
  }

  /** Re-reads the stored base (start of a page). */
  load(): void {
    const stored = readStored(BASE_KEY);
    this.base = cutTrailingSlash(stored || deviceDevelopmentBase());
    const override = liveSocketOverride();
    this.socketUrl = !stored && override ? override : socketUrlForBase(this.base);
  }

  getBase(): string {
    return this.base;
  }

  getSocketUrl(): string {
    return this.socketUrl;
  }

  isRelay(): boolean {
    return readStored(RELAY_KEY) === '1';
  }

  /** Relay mode, or a base that plainly is a relay URL; used for media and frame addresses. */
  isWiderRelay(): boolean {
    const hub = hubBase();
    return this.isRelay() || (hub !== '' && this.base.startsWith(hub)) || this.base.includes('/api/relay/');
  }

  getDeviceId(): string {
    return readStored(DEVICE_ID_KEY) || deviceIdFromRelayBase(this.base);
  }

  setBase(url: string, relay: boolean): void {
    this.base = cutTrailingSlash(url);
    this.socketUrl = socketUrlForBase(this.base);
    writeStored(BASE_KEY, this.base);
    writeOrRemove(RELAY_KEY, relay ? '1' : '');
    this.notify();
  }

  setDeviceId(id: string | null | undefined): void {
    writeOrRemove(DEVICE_ID_KEY, id ?? '');
    this.notify();
  }

  clear(): void {
    this.base = '';
    this.socketUrl = '';
    removeStored(BASE_KEY);
    removeStored(RELAY_KEY);
    removeStored(DEVICE_ID_KEY);
    this.notify();
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }
}

export const connection = new Connection();

/** True when a base has been stored (a device was chosen on this PC). */
export const hasStoredBase = (): boolean => !!readStored(BASE_KEY);
