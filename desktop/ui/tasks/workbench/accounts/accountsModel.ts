// Platform accounts a task may use: names and the order the compact card lists them in.

export interface Connection {
  id: string;
  name?: string;
  platform?: string;
}

const PLATFORMS: Record<string, string> = {
  douyin: '抖音',
  xiaohongshu: '小红书',
  weibo: '微博',
  boss: 'Boss直聘',
  wechat: '微信',
  finance: '财税',
  test: '测试',
};

export function accountLabel(connection: Connection): string {
  const platform = connection.platform ? (PLATFORMS[connection.platform] ?? connection.platform) : '';
  return [connection.name?.trim() || '未命名', platform].filter(Boolean).join(' · ');
}

export function readConnections(value: unknown): Connection[] {
  const list = Array.isArray(value) ? value : ((value as { connections?: unknown } | null)?.connections ?? []);
  return (Array.isArray(list) ? list : [])
    .filter((entry): entry is Connection => !!entry && (typeof entry.id === 'string' || typeof entry.id === 'number'))
    .map((entry) => ({ ...entry, id: String(entry.id) }));
}

export function toggled(ids: readonly string[], id: string): string[] {
  return ids.includes(id) ? ids.filter((entry) => entry !== id) : [...ids, id];
}

/** Bound accounts first, each group in list order. */
export function boundFirst(connections: readonly Connection[], bound: readonly string[]): Connection[] {
  return [...connections.filter((entry) => bound.includes(entry.id)), ...connections.filter((entry) => !bound.includes(entry.id))];
}
