// The session moves the live channel without importing it: the channel registers itself here.

export interface LiveChannelControl {
  reconnect(): void;
  reconnectIfStale(): void;
}

let channel: LiveChannelControl | null = null;

export function setLiveChannelControl(control: LiveChannelControl | null): void {
  channel = control;
}

export function reconnectLiveChannel(): void {
  channel?.reconnect();
}

export function reconnectLiveChannelIfStale(): void {
  channel?.reconnectIfStale();
}
