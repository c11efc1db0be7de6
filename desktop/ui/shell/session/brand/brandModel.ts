import { brandCode } from '../buildSettings';

export type LayoutVariant = 'classic' | 'studio';
export type ThemeMode = 'light' | 'dark';
export type BorderRadius = 'small' | 'medium' | 'large';
export type SwitchMap = Record<string, boolean | unknown>;

export const PALETTE_KEYS = [
  'brandSurface',
  'brandSurfaceHover',
  'brandSolid',
  'brandSolidHover',
  'brandSoft',
  'brandSoftHover',
  'brandText',
  'brandTextHover',
  'brandMuted',
  'brandMutedHover',
  'brandFocus',
] as const;
export type PaletteKey = (typeof PALETTE_KEYS)[number];
export type Palette = Record<PaletteKey, string>;

export interface Branding {
  logoIcon: string;
  loginBrand: string;
  mascotCompact: string;
  mascotHero: string;
  homeBadge: string;
  bossAvatar: string;
  ordersEmpty: string;
  assistantEmpty: string;
}

export interface Brand {
  code: string;
  layoutVariant: LayoutVariant;
  name: string;
  shortName: string;
  menus: SwitchMap;
  settingsMenu: SwitchMap;
  features: SwitchMap;
  operations: SwitchMap;
  style: { defaultTheme?: ThemeMode; borderRadius: BorderRadius };
  branding: Branding;
  theme: {
    primaryColor: string;
    primaryHoverColor: string;
    primaryLightColor: string;
    darkPrimaryColor: string;
    light: Palette;
    dark: Palette;
  };
  smsSignName: string;
  ossPublicPrefix: string;
  updateEndpoint: string;
}

export const DEFAULT_BRAND: Brand = {
  code: 'quillmar',
  layoutVariant: 'classic',
  name: 'Quillmar AI',
  shortName: 'Quillmar AI',
  menus: {},
  settingsMenu: {},
  features: {},
  operations: {},
  style: { borderRadius: 'medium' },
  branding: {
    logoIcon: '/brand/logo-icon.png',
    loginBrand: '/brand/login-brand.png',
    mascotCompact: '/brand/mascot-compact.png',
    mascotHero: '/brand/mascot-hero.png',
    homeBadge: '/brand/mascot-compact.png',
    bossAvatar: '',
    ordersEmpty: '',
    assistantEmpty: '/assets/developer-earnings-empty-BGFvyoMx.png',
  },
  theme: {
    primaryColor: '211 100% 50%',
    primaryHoverColor: '211 100% 44%',
    primaryLightColor: '199 63% 76%',
    darkPrimaryColor: '211 100% 50%',
    light: {
      brandSurface: '#E2F1FC',
      brandSurfaceHover: '#CFE8FA',
      brandSolid: '#081315',
      brandSolidHover: '#006FE0',
      brandSoft: '#E2F1FC',
      brandSoftHover: '#CFE8FA',
      brandText: '#081315',
      brandTextHover: '#006FE0',
      brandMuted: '#9BD1E7',
      brandMutedHover: '#7FC0DE',
      brandFocus: '#9BD1E7',
    },
    dark: {
      brandSurface: '#101C32',
      brandSurfaceHover: '#162846',
      brandSolid: '#081315',
      brandSolidHover: '#3398FF',
      brandSoft: '#08111C',
      brandSoftHover: '#101C32',
      brandText: '#9BD1E7',
      brandTextHover: '#C4E7F6',
      brandMuted: '#4E6A80',
      brandMutedHover: '#64849D',
      brandFocus: '#081315',
    },
  },
  smsSignName: '',
  ossPublicPrefix: '',
  updateEndpoint: '',
};

/** A switch is on unless its map holds false for it. */
export function isSwitchOn(map: SwitchMap | undefined, key: string): boolean {
  return map?.[key] !== false;
}

/** The default brand under this build's brand code. */
export function defaultBrand(): Brand {
  return { ...DEFAULT_BRAND, code: brandCode() };
}
