import { getCurrentWebview, getCurrentWindow, getName, getVersion, listen } from '@pollux/page';
import { isDesktop } from './hostCommand';

// Framework facilities the page uses directly: app identity, the window, drops and host events.

export async function appVersion(): Promise<string> {
  return isDesktop() ? getVersion() : '';
}

export async function appName(): Promise<string> {
  return isDesktop() ? getName() : '';
}

/** The current window's controls; failures are ignored by the title bar. */
export const windowControls = {
  minimize: () => getCurrentWindow().minimize(),
  toggleMaximize: () => getCurrentWindow().toggleMaximize(),
  close: () => getCurrentWindow().close(),
  isMaximized: () => getCurrentWindow().isMaximized(),
  onResized: (handler: () => void) => getCurrentWindow().onResized(handler),
};

/** Listens to a host event; outside the host nothing ever arrives. */
export async function listenHostEvent<T>(event: string, handler: (payload: T) => void): Promise<() => void> {
  if (!isDesktop()) return () => {};
  return listen<T>(event, (message: { payload: T }) => handler(message.payload));
}

export interface DragDropEvent {
  type: 'enter' | 'over' | 'drop' | 'leave';
  paths?: string[];
  position?: { x: number; y: number };
}

/** Drag-and-drop of files onto the web view; positions are physical pixels. */
export async function onFileDrop(handler: (event: DragDropEvent) => void): Promise<() => void> {
  if (!isDesktop()) return () => {};
  return getCurrentWebview().onDragDropEvent((event: { payload: DragDropEvent }) => handler(event.payload));
}

/** A physical drop position in CSS pixels, for testing against a drop zone. */
export function toCssPoint(position: { x: number; y: number }, ratio = window.devicePixelRatio || 1) {
  return { x: position.x / ratio, y: position.y / ratio };
}
