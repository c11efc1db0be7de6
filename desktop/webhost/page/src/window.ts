import { bridge, invoke } from './bridge';
import { listen, type EventCallback, type UnlistenFn } from './event';

export interface PhysicalSize {
  width: number;
  height: number;
}

export interface DragDropPayload {
  type: 'enter' | 'over' | 'drop' | 'leave';
  paths?: string[];
  position?: { x: number; y: number };  // physical pixels
}

export const RESIZED_EVENT = 'window://resized';
const DRAG_EVENTS = ['enter', 'over', 'drop', 'leave'] as const;

export interface CurrentWindow {
  label: string;
  minimize(): Promise<void>;
  toggleMaximize(): Promise<void>;
  internalToggleMaximize(): Promise<void>;
  close(): Promise<void>;
  isMaximized(): Promise<boolean>;
  startDragging(): Promise<void>;
  onResized(handler: EventCallback<PhysicalSize>): Promise<UnlistenFn>;
}

export function getCurrentWindow(): CurrentWindow {
  const label = bridge().metadata.windowLabel;
  const call = (cmd: string) => invoke<void>(`plugin:window|${cmd}`, { label });
  return {
    label,
    minimize: () => call('minimize'),
    toggleMaximize: () => call('toggle_maximize'),
    internalToggleMaximize: () => call('internal_toggle_maximize'),
    close: () => call('close'),
    isMaximized: () => invoke<boolean>('plugin:window|is_maximized', { label }),
    startDragging: () => call('start_dragging'),
    onResized: (handler) => listen<PhysicalSize>(RESIZED_EVENT, handler),
  };
}

export interface CurrentWebview {
  label: string;
  /** Files dragged onto the view: enter/over/drop carry the paths and a physical position. */
  onDragDropEvent(handler: EventCallback<DragDropPayload>): Promise<UnlistenFn>;
}

export function getCurrentWebview(): CurrentWebview {
  const label = bridge().metadata.webviewLabel;
  return {
    label,
    async onDragDropEvent(handler) {
      const stops = await Promise.all(
        DRAG_EVENTS.map((type) =>
          listen<Omit<DragDropPayload, 'type'>>(`drag://${type}`, (e) =>
            handler({ event: e.event, id: e.id, payload: { type, ...e.payload } }),
          ),
        ),
      );
      return () => stops.forEach((stop) => stop());
    },
  };
}
