// The page's usage recorder and queue, wired to the session and the device.
import { postEvents, setUsageRecorder } from '../api';
import { isDesktop } from '../host/hostCommand';
import { connection, getDeviceToken, homeBase, hubBase, readStored, removeStored, useBrandStore, writeStored } from '../session';
import { recentClickTraceId, startClickTrace } from '../live/traces';
import { installAutoTracking, recordError } from './autoTrack';
import { UsageQueue } from './queue';
import { UsageRecorder } from './recorder';

export { maskText, shortStack, withoutQuery } from './mask';
export { normalisePath } from './normalisePath';
export { UsageQueue, PENDING_KEY, type UsageRecord } from './queue';
export { UsageRecorder, CLIENT_VERSION } from './recorder';

const hasDeviceToken = () => getDeviceToken() !== '';

export const usageQueue = new UsageQueue({
  post: postEvents,
  hasDeviceToken,
  read: readStored,
  write: writeStored,
  remove: removeStored,
});

const recorder = new UsageRecorder({
  hasDeviceToken,
  oem: () => useBrandStore.getState().brand.code,
  platform: () => (isDesktop() ? 'desktop' : 'web'),
  recentTraceId: () => recentClickTraceId(),
  enqueue: (record) => usageQueue.add(record),
});

/** Records a usage event (nothing without a device token). */
export function recordEvent(name: string, props?: Record<string, unknown>, traceId?: string): void {
  try {
    recorder.record(name, props, traceId);
  } catch (error) {
    console.error('usage event not recorded', error);
  }
}

/** Records a render error, as the root's error boundary sees it. */
export const recordRenderError = (error: unknown): void => recordError({ record: recordEvent }, 'error.render', error);

let activePage: () => string = () => '';

/** Lets the auto-tracking know the active tab without importing the UI store. */
export function setActivePageReader(reader: () => string): void {
  activePage = reader;
}

/** Start-up: hooks, the recorder for lower layers, and the flushes tied to the page's life. */
export function installUsageTracking(): void {
  setUsageRecorder((name, props) => recordEvent(name, props));
  installAutoTracking({
    record: recordEvent,
    startClickTrace: () => startClickTrace(),
    activePage: () => activePage(),
    deviceBase: () => connection.getBase(),
    homeBase,
    hubBase,
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') void usageQueue.flush();
  });
  window.addEventListener('pagehide', () => usageQueue.persistAndFlush());
}

/** Start-up: events an earlier page could not send. */
export const restoreUsageEvents = (): void => usageQueue.restore();
