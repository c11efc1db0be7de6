// Market items as the community shows them: kinds, labels, icons, payloads, sizes.

export type ItemKind = 'assistant' | 'skill' | 'mcp' | 'app';

export interface MarketItem {
  kind: string;
  identifier: string;
  name?: string;
  description?: string;
  icon?: string;
  category?: string;
  install_count?: number;
  like_count?: number;
  is_official?: boolean;
  latest_version?: string;
  homepage?: string;
  tags?: unknown;
  payload?: unknown;
  capabilities?: { versions?: boolean; like?: boolean } | null;
}

export const KIND_LABELS: Record<string, string> = { assistant: '助理', skill: 'Skills', mcp: 'MCP', app: '应用' };
const DEFAULT_ICONS: Record<string, string> = { assistant: '🤖', skill: '🧩', mcp: '🔌', app: '🧱' };

export const kindLabel = (kind: string): string => KIND_LABELS[kind] ?? kind;

export type ItemIcon = { image: string; fallback: string } | { emoji: string };

const isImageSource = (icon: string) => /^data:image\//i.test(icon) || /^https?:\/\//i.test(icon) || icon.startsWith('/');
const isShortEmoji = (icon: string) => Array.from(icon).length <= 4 && !icon.includes('/') && !/^http/i.test(icon);

/** An image for picture sources (the emoji stands in when it fails), else a short emoji, else the kind's default. */
export function itemIcon(kind: string, icon: unknown): ItemIcon {
  const fallback = DEFAULT_ICONS[kind] ?? '📦';
  const text = typeof icon === 'string' ? icon.trim() : '';
  if (text && isImageSource(text)) return { image: text, fallback };
  if (text && isShortEmoji(text)) return { emoji: text };
  return { emoji: fallback };
}

/** A JSON text (or an object already) as a record; anything else is empty. */
export function recordOf(value: unknown): Record<string, unknown> {
  let parsed = value;
  if (typeof value === 'string') {
    try {
      parsed = JSON.parse(value);
    } catch {
      return {};
    }
  }
  return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : {};
}

export const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The item's tags: a JSON list of texts. */
export function tagList(value: unknown): string[] {
  let parsed = value;
  if (typeof value === 'string') {
    try {
      parsed = JSON.parse(value);
    } catch {
      return [];
    }
  }
  return Array.isArray(parsed) ? parsed.filter((tag): tag is string => typeof tag === 'string' && tag.trim() !== '') : [];
}

/** Script skills carry a runtime and a tool name; the others are prompt skills. */
export function isScriptSkill(payload: Record<string, unknown>): boolean {
  const tool = recordOf(payload.tool);
  return text(payload.runtime) !== '' && text(tool.name) !== '';
}

export const skillDeviceId = (item: MarketItem): string =>
  `${isScriptSkill(recordOf(item.payload)) ? 'script' : 'prompt'}:${item.identifier}`;

export function fileSize(size: unknown, type: unknown): string {
  if (type === 'dir') return '—';
  const bytes = typeof size === 'number' && Number.isFinite(size) ? size : NaN;
  if (Number.isNaN(bytes)) return '—';
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / 1024 / 1024).toFixed(1)} MB`;
}

/** Where a skill's source lives: the collected repository, else a GitHub homepage. */
export function skillSource(item: MarketItem): string {
  const github = recordOf(recordOf(item.payload).github);
  const url = text(github.url);
  if (/^https?:\/\//i.test(url)) return url;
  const homepage = text(item.homepage);
  return /^https?:\/\/(www\.)?github\.com\//i.test(homepage) ? homepage : '';
}

/** Cards per page: as many 280 × 194 cards as the panel holds. */
export function communityPageSize(panelWidth: number, panelHeight: number): number {
  const wide = panelWidth >= 1024;
  const columnGap = wide ? 24 : 16;
  const rowGap = wide ? 20 : 16;
  const width = panelWidth - 8;
  const height = panelHeight - 58;
  const columns = Math.max(1, Math.floor((width + columnGap) / (280 + columnGap)));
  const rows = Math.max(1, Math.floor((height + rowGap) / (194 + rowGap)));
  return columns * rows;
}

export const DEFAULT_PAGE_SIZE = 12;
