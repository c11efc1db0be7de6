// Where floating panels go: day previews inside the calendar, picker panels inside the window.

export interface PreviewPlace {
  left: number;
  top: number;
  width: number;
  above: boolean;
}

/** A day preview centred on its mark, clamped 12 px inside the calendar, below unless it would pass the bottom. */
export function previewPlace(
  mark: { centerX: number; top: number; bottom: number },
  calendar: { width: number; height: number },
  taskCount: number,
): PreviewPlace {
  const width = Math.max(0, Math.min(288, calendar.width - 24));
  const left = Math.min(Math.max(mark.centerX - width / 2, 12), Math.max(12, calendar.width - 12 - width));
  const estimate = Math.min(Math.max(taskCount, 1), 6) * 42 + 76;
  const above = mark.bottom + 8 + estimate > calendar.height;
  return { left, top: above ? mark.top - 8 - estimate : mark.bottom + 8, width, above };
}

export interface PanelPlace {
  left: number;
  top: number;
  width: number;
}

/** A picker panel under (or over) its trigger, kept 12 px inside the window. */
export function pickerPlace(
  trigger: { left: number; top: number; bottom: number; width: number },
  window_: { width: number; height: number },
  withTime: boolean,
  measuredHeight?: number,
): PanelPlace {
  const [least, floor] = withTime ? [420, 240] : [296, 160];
  const width = Math.max(floor, Math.min(Math.max(trigger.width, least), window_.width - 24));
  const left = Math.max(12, Math.min(trigger.left, window_.width - 12 - width));
  const height = measuredHeight ?? (withTime ? 500 : 370);
  const below = window_.height - trigger.bottom - 6;
  const aboveRoom = trigger.top - 6;
  const top = below >= height || below > aboveRoom ? trigger.bottom + 6 : trigger.top - 6 - height;
  return { left, top: Math.max(12, top), width };
}
