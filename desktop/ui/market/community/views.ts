// The community's views and how its navigation names them.

export type CommunityView = 'home' | 'assistant' | 'skill' | 'mcp' | 'app' | 'developer';

export const KIND_VIEWS = ['assistant', 'skill', 'mcp'] as const;
export type KindView = (typeof KIND_VIEWS)[number];

export function navigation(ownBrand: boolean, appMarket: boolean): { view: CommunityView; label: string }[] {
  return [
    { view: 'home', label: '首页' },
    { view: 'assistant', label: '助理' },
    { view: 'skill', label: ownBrand ? 'Skill' : 'skill' },
    { view: 'mcp', label: 'MCP' },
    ...(appMarket ? [{ view: 'app' as const, label: '应用市场' }] : []),
    { view: 'developer', label: '开发者中心' },
  ];
}

export const viewOf = (value: string, appMarket: boolean): CommunityView =>
  (['home', 'assistant', 'skill', 'mcp', 'developer'] as string[]).includes(value) || (value === 'app' && appMarket) ? (value as CommunityView) : 'home';

/** A category chip chosen again clears the filter. */
export const nextCategory = (current: string, chosen: string): string => (current === chosen ? '' : chosen);

/** Notifications newer than the last read time. */
export function unreadCount(items: readonly { created_time?: unknown; time?: unknown }[], readTime: number): number {
  return items.filter((item) => Number(item.created_time ?? item.time ?? 0) > readTime).length;
}
