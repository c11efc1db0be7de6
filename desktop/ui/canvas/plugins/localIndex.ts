// Plug-ins listed by a local index next to the page (none ship). Discovery only records them,
// switched off and unapproved when new: nothing runs until the user switches one on and approves
// its text, so start-up opens no dialog.
import { freshUrl } from './registry';
import { upsertRecord, type PluginRecord } from './pluginRecords';

export const LOCAL_INDEX = './plugins/index.json';

export interface DiscoveryDeps {
  /** The index document, or null when there is none. */
  readIndex(): Promise<unknown>;
  fetchText(url: string): Promise<string>;
  pageUrl: string;
  now(): number;
  log(message: string, error: unknown): void;
}

const fileName = (url: string): string => new URL(url).pathname.split('/').pop() || url;

function resolved(entry: unknown, base: string): string | undefined {
  try {
    return typeof entry === 'string' ? new URL(entry, base).href : undefined;
  } catch {
    return undefined;
  }
}

export interface Discovery {
  list: PluginRecord[];
  /** Local addresses fetched afresh now: only these may start. */
  fresh: Set<string>;
}

/** The list with every indexed address of the page's own origin freshly fetched and recorded. */
export async function discoverLocalPlugins(list: PluginRecord[], deps: DiscoveryDeps): Promise<Discovery> {
  const fresh = new Set<string>();
  const index = await deps.readIndex().catch(() => null);
  if (!Array.isArray(index)) return { list, fresh };
  const origin = new URL(deps.pageUrl).origin;
  let next = list;
  for (const entry of index) {
    const url = resolved(entry, deps.pageUrl);
    try {
      if (!url || new URL(url).origin !== origin) throw new Error('not an address of this page');
      const source = await deps.fetchText(freshUrl(url, deps.now()));
      const known = next.find((record) => record.local && record.url === url);
      next = upsertRecord(next, {
        id: known?.id ?? url,
        name: known?.name ?? fileName(url),
        version: known?.version ?? '0.0.0',
        description: known?.description ?? '',
        url,
        source,
        enabled: known?.enabled ?? false,
        official: false,
        local: true,
        installedAt: known?.installedAt ?? new Date(deps.now()).toISOString(),
        approvedDigest: known?.approvedDigest ?? '',
      });
      fresh.add(url);
    } catch (error) {
      deps.log(`[plugin] 本地插件发现失败: ${String(entry)}`, error);
    }
  }
  return { list: next, fresh };
}
