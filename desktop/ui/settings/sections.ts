// Which sections the settings screen offers under a brand, and where it opens.
import { isSwitchOn, type Brand } from '../shell/session';

export const SECTIONS = [
  { key: 'appearance', label: '外观' },
  { key: 'account', label: '账户与用量' },
  { key: 'recharge', label: '充值中心' },
  { key: 'orders', label: '我的订单' },
  { key: 'services', label: '系统服务' },
  { key: 'about', label: '关于' },
] as const;

export type SectionKey = (typeof SECTIONS)[number]['key'];

// Sections that also need a brand feature switched on.
const FEATURE_OF: Partial<Record<SectionKey, string>> = { recharge: 'recharge', orders: 'orders' };

// Names other screens may ask for that mean a section.
const ALIASES: Record<string, SectionKey> = { update: 'about' };

type BrandSwitches = Pick<Brand, 'settingsMenu' | 'features'>;

export function offeredSections(brand: BrandSwitches): SectionKey[] {
  return SECTIONS.map((s) => s.key).filter((key) => {
    const feature = FEATURE_OF[key];
    return isSwitchOn(brand.settingsMenu, key) && (!feature || isSwitchOn(brand.features, feature));
  });
}

/** The section to show for a requested one: aliases resolved, unoffered ones fall back to the first offered. */
export function chooseSection(requested: string | null | undefined, offered: readonly SectionKey[]): SectionKey | null {
  const wanted = (requested && (ALIASES[requested] ?? requested)) || 'appearance';
  if ((offered as readonly string[]).includes(wanted)) return wanted as SectionKey;
  return offered[0] ?? null;
}
