// The settings tab: a section menu on the left, the chosen section on the right.
import { useEffect, useMemo, useState, type ComponentType } from 'react';
import { useBrandStore } from '../shell/session';
import { useUiStore } from '../shell/state';
import { AboutSection } from './about/AboutSection';
import { AccountSection } from './account/AccountSection';
import { AppearanceSection } from './appearance/AppearanceSection';
import { OrderList } from './billing/OrderList';
import { RechargePage } from './billing/RechargePage';
import { chooseSection, offeredSections, SECTIONS, type SectionKey } from './sections';
import { ServicesSection } from './services/ServicesSection';

const CONTENT: Record<SectionKey, ComponentType> = {
  appearance: AppearanceSection,
  account: AccountSection,
  recharge: RechargePage,
  orders: OrderList,
  services: ServicesSection,
  about: AboutSection,
};

/** The section to show: the pending one is taken once and cleared, also while the screen is open. */
function useSection(offered: SectionKey[]): [SectionKey | null, (key: SectionKey) => void] {
  const pending = useUiStore((state) => state.pendingSettingsSection);
  const [chosen, setChosen] = useState<string | null>(() => pending ?? null);
  useEffect(() => {
    if (pending === null) return;
    setChosen(pending);
    useUiStore.getState().setPendingSettingsSection(null);
  }, [pending]);
  return [chooseSection(chosen, offered), setChosen];
}

export function SettingsScreen() {
  const brand = useBrandStore((state) => state.brand);
  const offered = useMemo(() => offeredSections(brand), [brand]);
  const [section, choose] = useSection(offered);
  const Content = section ? CONTENT[section] : null;
  return (
    <div className="flex h-full min-h-0" data-testid="settings-screen">
      <nav aria-label="应用设置" className="flex w-52 shrink-0 flex-col gap-1 border-r border-border bg-sidebar p-3">
        <h1 className="mb-2 px-2 text-base font-semibold text-sidebar-foreground">应用设置</h1>
        {SECTIONS.filter((s) => offered.includes(s.key)).map((s) => (
          <button
            key={s.key}
            type="button"
            data-section={s.key}
            aria-current={s.key === section ? 'page' : undefined}
            onClick={() => choose(s.key)}
            className={`rounded-md px-3 py-2 text-left text-sm transition-colors ${
              s.key === section ? 'bg-primary/10 font-medium text-primary' : 'text-sidebar-foreground hover:bg-accent'
            }`}
          >
            {s.label}
          </button>
        ))}
      </nav>
      <div className="min-w-0 flex-1 overflow-auto p-6" data-settings-section={section ?? ''}>
        <div className={section === 'appearance' ? 'max-w-[62.5rem]' : 'w-full'}>{Content && <Content />}</div>
      </div>
    </div>
  );
}
