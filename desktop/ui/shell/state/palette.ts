// The command palette's entries and its filter, apart from the component so they are easy to test.
import { create } from 'zustand';

export interface PaletteEntry {
  id: string;
  label: string;
  section?: string;
  run(): void | Promise<void>;
}

export const PALETTE_TOGGLE_EVENT = 'cmdk:toggle';

/** Entries whose label or section contains the lower-cased query. */
export function filterPaletteEntries(entries: PaletteEntry[], query: string): PaletteEntry[] {
  const needle = query.toLowerCase();
  return entries.filter((entry) => entry.label.toLowerCase().includes(needle) || (entry.section ?? '').toLowerCase().includes(needle));
}

export interface PaletteActions {
  openSettings(): void;
  toggleTheme(): void;
  openTab(tab: string): void;
}

const NAVIGATION: [string, string][] = [
  ['社区', 'community'],
  ['AI视频', 'image'],
  ['图片', 'image'],
  ['资源', 'files'],
  ['文稿', 'pages'],
  ['记忆', 'memory'],
  ['大厅', 'home'],
  ['办公室', 'tasks'],
];

export function fixedPaletteEntries(actions: PaletteActions): PaletteEntry[] {
  return [
    { id: 'settings', label: '设置', run: actions.openSettings },
    { id: 'theme', label: '主题', run: actions.toggleTheme },
    ...NAVIGATION.map(([label, tab]) => ({ id: `nav:${label}`, label, section: '导航', run: () => actions.openTab(tab) })),
  ];
}

interface PaletteState {
  open: boolean;
  setOpen(open: boolean): void;
  toggle(): void;
}

export const usePaletteStore = create<PaletteState>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
  toggle: () => set((state) => ({ open: !state.open })),
}));

/** Ctrl/Cmd+K and the window event toggle the palette; returns the uninstaller. */
export function installPaletteShortcuts(target: Window = window): () => void {
  const onKey = (event: KeyboardEvent) => {
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'k') {
      event.preventDefault();
      usePaletteStore.getState().toggle();
    }
  };
  const onToggle = () => usePaletteStore.getState().toggle();
  target.addEventListener('keydown', onKey);
  target.addEventListener(PALETTE_TOGGLE_EVENT, onToggle);
  return () => {
    target.removeEventListener('keydown', onKey);
    target.removeEventListener(PALETTE_TOGGLE_EVENT, onToggle);
  };
}
