// Light or dark: the brand's default wins unless the user chose by hand; else the stored choice,
// else the system's preference.
import { applyBrandColors, readStored, writeStored, type Brand, type ThemeMode } from '../session';

export const THEME_KEY = 'agent.theme';
export const THEME_MANUAL_KEY = 'agent.theme.manual';

const isMode = (value: unknown): value is ThemeMode => value === 'light' || value === 'dark';

export function resolveTheme(brandDefault: ThemeMode | undefined, stored: string | null, manual: string | null, prefersDark: boolean): ThemeMode {
  if (brandDefault && isMode(brandDefault) && !(manual === '1' && isMode(stored))) return brandDefault;
  if (isMode(stored)) return stored;
  return prefersDark ? 'dark' : 'light';
}

function systemPrefersDark(): boolean {
  try {
    return window.matchMedia?.('(prefers-color-scheme: dark)').matches ?? false;
  } catch {
    return false;
  }
}

/** The mode the page starts in under this brand. */
export const startTheme = (brand: Brand): ThemeMode =>
  resolveTheme(brand.style.defaultTheme, readStored(THEME_KEY), readStored(THEME_MANUAL_KEY), systemPrefersDark());

/** The `dark` class on the root, the brand colours of the mode, and the mode stored. */
export function applyTheme(mode: ThemeMode, brand: Brand): void {
  document.documentElement.classList.toggle('dark', mode === 'dark');
  applyBrandColors(brand, mode);
  writeStored(THEME_KEY, mode);
}

/** A mode the user chose by hand. */
export function chooseTheme(mode: ThemeMode, brand: Brand): void {
  applyTheme(mode, brand);
  writeStored(THEME_MANUAL_KEY, '1');
}

export const primaryColorFor = (mode: ThemeMode, brand: Brand): string =>
  mode === 'dark' ? brand.theme.darkPrimaryColor : brand.theme.primaryColor;
