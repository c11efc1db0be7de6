// Page-side API of the desktop host. Plug-in wrappers live in their own modules
// (@pollux/page/dialog, /fs, /clipboard, /opener, /notification) so pages can load them lazily.
export { isDesktopHost, invoke, transformCallback, type InvokeArgs, type HostBridge } from './bridge';
export { listen, once, emit, emitTo, type HostEvent, type EventCallback, type UnlistenFn } from './event';
export {
  getCurrentWindow,
  getCurrentWebview,
  RESIZED_EVENT,
  type CurrentWindow,
  type CurrentWebview,
  type DragDropPayload,
  type PhysicalSize,
} from './window';
export { getName, getVersion, getIdentifier } from './app';
