// A cell's raw style (fonts, fills, borders, alignment as a workbook part states them) resolved
// into the compact model's style.
import { resolveColour, type SheetColour } from './colours';
import { DEFAULT_STYLE, pointsToPx, type SheetBorder, type SheetStyle } from './model';

type Side = 'top' | 'right' | 'bottom' | 'left';
export type RawBorder = { style?: string; color?: SheetColour } | undefined;

/** A cell format as the style part states it; absent parts are the workbook's defaults. */
export interface RawStyle {
  numFmt?: string;
  font?: { name?: string; size?: number; bold?: boolean; italic?: boolean; underline?: boolean; strike?: boolean; color?: SheetColour };
  fill?: { type: 'pattern'; pattern: 'solid'; fgColor?: SheetColour };
  border?: Partial<Record<Side, RawBorder>>;
  alignment?: { horizontal?: string; vertical?: string; wrapText?: boolean; indent?: number };
}

export function borderOf(raw: RawBorder, theme: string[]): SheetBorder | undefined {
  if (!raw?.style) return undefined;
  const kind = raw.style;
  return {
    width: kind === 'thick' || kind === 'double' ? 3 : kind.startsWith('medium') ? 2 : 1,
    style: kind === 'double' ? 'double' : kind === 'dotted' || kind === 'hair' ? 'dotted' : /dash/i.test(kind) ? 'dashed' : 'solid',
    color: resolveColour(raw.color, theme) ?? '#000000',
  };
}

function horizontalOf(value: unknown, raw: RawStyle): SheetStyle['horizontal'] {
  const wanted = raw.alignment?.horizontal;
  if (wanted === 'left' || wanted === 'right' || wanted === 'center' || wanted === 'justify') return wanted;
  if (typeof value === 'number' || value instanceof Date) return 'right';
  if (typeof value === 'boolean') return 'center';
  return 'left';
}

export function styleOf(value: unknown, raw: RawStyle, theme: string[]): SheetStyle {
  const font = raw.font ?? {};
  const fill = raw.fill?.type === 'pattern' && raw.fill.pattern === 'solid' ? resolveColour(raw.fill.fgColor, theme) : null;
  const vertical = raw.alignment?.vertical;
  const borders: SheetStyle['borders'] = {};
  for (const side of ['top', 'right', 'bottom', 'left'] as Side[]) {
    const border = borderOf(raw.border?.[side], theme);
    if (border) borders[side] = border;
  }
  return {
    font: font.name ? `"${font.name.replace(/"/g, '')}", ${DEFAULT_STYLE.font}` : DEFAULT_STYLE.font,
    sizePx: pointsToPx(font.size ?? 11),
    bold: Boolean(font.bold),
    italic: Boolean(font.italic),
    underline: Boolean(font.underline),
    strike: Boolean(font.strike),
    color: resolveColour(font.color, theme) ?? DEFAULT_STYLE.color,
    fill: fill ?? DEFAULT_STYLE.fill,
    wrap: Boolean(raw.alignment?.wrapText),
    vertical: vertical === 'middle' ? 'middle' : vertical === 'top' ? 'top' : 'bottom',
    horizontal: horizontalOf(value, raw),
    indentPx: raw.alignment?.indent ? raw.alignment.indent * 12 + 2 : 0,
    borders,
  };
}

/** The anchor of a clipped merge takes the borders of the range's last row and column. */
export function anchorStyle(base: SheetStyle, lastRowCell: RawStyle, lastColumnCell: RawStyle, theme: string[]): SheetStyle {
  const bottom = borderOf(lastRowCell.border?.bottom, theme);
  const right = borderOf(lastColumnCell.border?.right, theme);
  return { ...base, borders: { ...base.borders, bottom, right } };
}
