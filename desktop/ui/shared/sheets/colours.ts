// Spreadsheet colours: explicit RGB, theme slots with a tint, and the legacy indexed palette.

export interface SheetColour {
  argb?: string;
  theme?: number;
  tint?: number;
  indexed?: number;
}

// the standard 64-entry palette of the old binary format
export const LEGACY_PALETTE = [
  '000000', 'FFFFFF', 'FF0000', '00FF00', '0000FF', 'FFFF00', 'FF00FF', '00FFFF',
  '000000', 'FFFFFF', 'FF0000', '00FF00', '0000FF', 'FFFF00', 'FF00FF', '00FFFF',
  '800000', '008000', '000080', '808000', '800080', '008080', 'C0C0C0', '808080',
  '9999FF', '993366', 'FFFFCC', 'CCFFFF', '660066', 'FF8080', '0066CC', 'CCCCFF',
  '000080', 'FF00FF', 'FFFF00', '00FFFF', '800080', '800000', '008080', '0000FF',
  '00CCFF', 'CCFFFF', 'CCFFCC', 'FFFF99', '99CCFF', 'FF99CC', 'CC99FF', 'FFCC99',
  '3366FF', '33CCCC', '99CC00', 'FFCC00', 'FF9900', 'FF6600', '666699', '969696',
  '003366', '339966', '003300', '333300', '993300', '993366', '333399', '333333',
] as const;

// theme colour indexes name the scheme's slots in this order
const THEME_SLOTS = ['lt1', 'dk1', 'lt2', 'dk2', 'accent1', 'accent2', 'accent3', 'accent4', 'accent5', 'accent6', 'hlink', 'folHlink'];

/** The colour scheme of a theme part, read with a small scanner (workers have no DOM parser). */
export function themeColours(xml: string): string[] {
  return THEME_SLOTS.map((slot) => {
    const block = new RegExp(`<a:${slot}>([\\s\\S]*?)</a:${slot}>`).exec(xml)?.[1] ?? '';
    const last = /lastClr="([0-9A-Fa-f]{6})"/.exec(block)?.[1];
    const value = /val="([0-9A-Fa-f]{6})"/.exec(block)?.[1];
    return (last ?? value ?? '').toUpperCase();
  });
}

export function applyTint(hex: string, tint: number): string {
  if (!tint) return hex;
  const channels = [0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16));
  const tinted = channels.map((channel) => Math.round(tint < 0 ? channel * (1 + tint) : channel + (255 - channel) * tint));
  return tinted.map((channel) => Math.min(255, Math.max(0, channel)).toString(16).padStart(2, '0')).join('').toUpperCase();
}

/** '#RRGGBB', or null when the colour names nothing known. */
export function resolveColour(colour: SheetColour | undefined, theme: string[], palette: readonly string[] = LEGACY_PALETTE): string | null {
  if (!colour) return null;
  let hex: string | undefined;
  if (typeof colour.argb === 'string' && /^[0-9A-Fa-f]{6,8}$/.test(colour.argb)) hex = colour.argb.slice(-6).toUpperCase();
  else if (typeof colour.theme === 'number') hex = theme[colour.theme] || undefined;
  else if (typeof colour.indexed === 'number') hex = palette[colour.indexed];
  if (!hex) return null;
  return `#${applyTint(hex, colour.tint ?? 0)}`;
}
