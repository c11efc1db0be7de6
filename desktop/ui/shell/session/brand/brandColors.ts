import type { Brand, BorderRadius, PaletteKey, ThemeMode } from './brandModel';
import { PALETTE_KEYS } from './brandModel';

const HEX = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i;
const HSL_TRIPLET = /^\d{1,3}(\.\d+)?\s+\d{1,3}(\.\d+)?%\s+\d{1,3}(\.\d+)?%$/;

function hexChannels(hex: string): [number, number, number] | null {
  const match = HEX.exec(hex.trim());
  if (!match) return null;
  const digits = match[1].length === 3 ? [...match[1]].map((d) => d + d).join('') : match[1];
  return [0, 2, 4].map((i) => parseInt(digits.slice(i, i + 2), 16)) as [number, number, number];
}

/** "#rgb"/"#rrggbb" as "H S% L%" (whole numbers, hue 0–359); any other text stands as it is. */
export function colorText(value: string): string {
  const channels = hexChannels(value);
  if (!channels) return value;
  const [r, g, b] = channels.map((c) => c / 255);
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const light = (max + min) / 2;
  let hue = 0;
  let saturation = 0;
  if (max !== min) {
    const delta = max - min;
    saturation = light > 0.5 ? delta / (2 - max - min) : delta / (max + min);
    if (max === r) hue = (g - b) / delta + (g < b ? 6 : 0);
    else if (max === g) hue = (b - r) / delta + 2;
    else hue = (r - g) / delta + 4;
    hue *= 60;
  }
  return `${Math.round(hue) % 360} ${Math.round(saturation * 100)}% ${Math.round(light * 100)}%`;
}

/** True for the colour forms a brand may set: hex or an HSL triplet. */
export function isValidHslTriplet(value: string): boolean {
  return HSL_TRIPLET.test(value.trim());
}

export const isHexColor = (value: string): boolean => HEX.test(value.trim());

/** Hex as "r g b" decimal, or null when not hex. */
export function rgbTriplet(hex: string): string | null {
  const channels = hexChannels(hex);
  return channels ? channels.join(' ') : null;
}

export const RADIUS: Record<BorderRadius, string> = { small: '0.375rem', medium: '0.5rem', large: '0.75rem' };

/** brandSurfaceHover → surface-hover (the variable is --brand-surface-hover). */
const paletteVariable = (key: PaletteKey) => key.replace(/^brand/, '').replace(/[A-Z]/g, (c, at: number) => `${at ? '-' : ''}${c.toLowerCase()}`);

export function currentMode(root: HTMLElement = document.documentElement): ThemeMode {
  return root.classList.contains('dark') ? 'dark' : 'light';
}

/** Brand colours into CSS variables, one property at a time (never style text built from the manifest). */
export function applyBrandColors(brand: Brand, mode?: ThemeMode, root: HTMLElement = document.documentElement): void {
  const active = mode ?? currentMode(root);
  const set = (name: string, value: string) => root.style.setProperty(name, value);
  const primary = active === 'dark' ? brand.theme.darkPrimaryColor : brand.theme.primaryColor;
  set('--primary', primary);
  set('--ring', primary);
  set('--brand-primary-hover', brand.theme.primaryHoverColor);
  set('--brand-primary-light', brand.theme.primaryLightColor);
  set('--brand-primary-dark', brand.theme.darkPrimaryColor);
  const palette = brand.theme[active];
  for (const key of PALETTE_KEYS) {
    const rgb = rgbTriplet(palette[key]);
    if (rgb) set(`--brand-${paletteVariable(key)}`, rgb);
  }
  set('--radius', RADIUS[brand.style.borderRadius] ?? RADIUS.medium);
}
