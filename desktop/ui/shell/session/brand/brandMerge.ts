import { colorText, isHexColor, isValidHslTriplet } from './brandColors';
import type { Brand, Branding, Palette, SwitchMap } from './brandModel';
import { DEFAULT_BRAND, PALETTE_KEYS, defaultBrand } from './brandModel';

type Manifest = Record<string, unknown>;

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const nonEmpty = (value: unknown): value is string => typeof value === 'string' && value !== '';

/** Manifest key for each picture; the logo is named `logo` in the manifest. */
const PICTURE_KEYS: Record<keyof Branding, string> = {
  logoIcon: 'logo',
  loginBrand: 'loginBrand',
  mascotCompact: 'mascotCompact',
  mascotHero: 'mascotHero',
  homeBadge: 'homeBadge',
  bossAvatar: 'bossAvatar',
  ordersEmpty: 'ordersEmpty',
  assistantEmpty: 'assistantEmpty',
};

/** A manifest colour converted to HSL text; anything that is neither hex nor HSL keeps the fallback. */
function brandColor(value: unknown, fallback: string): string {
  if (typeof value !== 'string') return fallback;
  const text = colorText(value.trim());
  return isValidHslTriplet(text) ? text : fallback;
}

function mergePalette(base: Palette, overlay: unknown): Palette {
  if (!isObject(overlay)) return { ...base };
  const merged = { ...base };
  for (const key of PALETTE_KEYS) {
    const value = overlay[key];
    if (typeof value === 'string' && isHexColor(value)) merged[key] = value.trim();
  }
  return merged;
}

const switchMap = (value: unknown, fallback: SwitchMap): SwitchMap => (isObject(value) ? { ...value } : fallback);

function mergeBranding(manifest: Manifest): Branding {
  const source = isObject(manifest.branding) ? manifest.branding : manifest;
  const branding = { ...DEFAULT_BRAND.branding };
  for (const [field, key] of Object.entries(PICTURE_KEYS) as [keyof Branding, string][]) {
    const value = source[key] ?? source[field];
    if (nonEmpty(value)) branding[field] = value;
  }
  return branding;
}

/** The brand a manifest describes, laid over the default brand. */
export function mergeBrand(manifest: unknown): Brand {
  const m: Manifest = isObject(manifest) ? manifest : {};
  const style = isObject(m.style) ? m.style : {};
  const theme = isObject(m.theme) ? m.theme : {};
  const sms = isObject(m.sms) ? m.sms : {};
  const defaults = DEFAULT_BRAND;
  return {
    code: defaultBrand().code,
    layoutVariant: m.layoutVariant === 'studio' ? 'studio' : 'classic',
    name: nonEmpty(m.name) ? m.name : defaults.name,
    shortName: nonEmpty(m.shortName) ? m.shortName : defaults.shortName,
    menus: switchMap(m.menus, defaults.menus),
    settingsMenu: switchMap(m.settingsMenu, defaults.settingsMenu),
    features: switchMap(m.features, defaults.features),
    operations: switchMap(m.operations, defaults.operations),
    style: {
      ...(style.defaultTheme === 'light' || style.defaultTheme === 'dark' ? { defaultTheme: style.defaultTheme } : {}),
      borderRadius:
        style.borderRadius === 'small' || style.borderRadius === 'medium' || style.borderRadius === 'large'
          ? style.borderRadius
          : defaults.style.borderRadius,
    },
    branding: mergeBranding(m),
    theme: {
      primaryColor: brandColor(theme.primaryColor, defaults.theme.primaryColor),
      primaryHoverColor: brandColor(theme.primaryHoverColor, defaults.theme.primaryHoverColor),
      primaryLightColor: defaults.theme.primaryLightColor,
      darkPrimaryColor: defaults.theme.darkPrimaryColor,
      light: mergePalette(defaults.theme.light, theme.light),
      dark: mergePalette(defaults.theme.dark, theme.dark),
    },
    smsSignName: typeof sms.signName === 'string' ? sms.signName : '',
    ossPublicPrefix: typeof m.ossPublicPrefix === 'string' ? m.ossPublicPrefix : '',
    updateEndpoint: typeof m.updateEndpoint === 'string' ? m.updateEndpoint : '',
  };
}
