// The page's live channel, wired to the session, and the hooks that let screens use it.
import { useEffect, useState } from 'react';
import { api, markStale } from '../api';
import { showDesktopNotification } from '../host';
import {
  connection,
  getDeviceToken,
  getHubToken,
  handleSocketAuthLost,
  reResolveRoute,
  setLiveChannelControl,
} from '../session';
import { recordEvent } from '../track';
import { LiveChannel } from './channel';
import { createEventHandler } from './eventHandlers';

export { LiveChannel, AUTH_LOST_CLOSE_CODE, HEARTBEAT_MS, STALE_AFTER_MS, RECONNECT_DELAY_MS, type Frame } from './channel';
export type { ChatInput, ResumeInput, SteerInput } from './frames';
export { useRunQueueStore, type RunQueue } from './runQueue';
export { startClickTrace, recentClickTraceId, conversationTraceId } from './traces';

export const liveChannel = new LiveChannel({
  socketUrl: () => connection.getSocketUrl(),
  deviceToken: getDeviceToken,
  relayHubToken: () => (connection.isRelay() ? getHubToken() : ''),
  openSocket: (url) => new WebSocket(url),
  record: recordEvent,
});

liveChannel.setReResolveHook(reResolveRoute);
liveChannel.setAuthLostHook(handleSocketAuthLost);
setLiveChannelControl(liveChannel);
connection.subscribe(() => liveChannel.reconnectIfStale());

async function taskName(taskId: string): Promise<string> {
  const task = (await api.getTask(taskId)) as { name?: unknown; title?: unknown } | null;
  const name = task?.name ?? task?.title;
  return typeof name === 'string' ? name : '';
}

/** Runs the channel and handles its event frames while signed in. */
export function useLiveEventHandlers(): void {
  useEffect(() => {
    liveChannel.start();
    const off = liveChannel.onEvent(createEventHandler({ markStale, notify: showDesktopNotification, taskName }));
    return () => {
      off();
      liveChannel.stop();
    };
  }, []);
}

/** Whether the live channel is connected, for status dots. */
export function useLiveStatus(): boolean {
  const [connected, setConnected] = useState(liveChannel.isConnected());
  useEffect(() => liveChannel.onStatus(setConnected), []);
  return connected;
}
