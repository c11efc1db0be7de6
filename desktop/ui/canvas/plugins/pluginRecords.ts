// The installed plug-in list and its approval rules.
import { sha256HexOfText } from '../../shared/sha256';

export interface PluginRecord {
  id: string;
  name: string;
  version: string;
  description: string;
  url: string;
  source: string;
  enabled: boolean;
  official: boolean;
  local: boolean;
  installedAt: string;
  approvedDigest: string;
}

export const PLUGIN_STORE_KEY = 'infinite-canvas:plugin_store';
export const DIGEST_FAILED = '无法校验插件摘要，已拒绝安装';

/** The hexadecimal SHA-256 of a module text; throws DIGEST_FAILED when hashing itself fails. */
export function pluginDigest(source: string, hash: (text: string) => string = sha256HexOfText): string {
  try {
    return hash(source);
  } catch {
    throw new Error(DIGEST_FAILED);
  }
}

/** Text runs only when it is exactly what the user approved. */
export const isApproved = (record: Pick<PluginRecord, 'approvedDigest'>, digest: string): boolean => !!record.approvedDigest && record.approvedDigest === digest;

/** Replaces a record with the same id in place (its install time kept), else puts the new one first. */
export function upsertRecord(list: readonly PluginRecord[], record: PluginRecord): PluginRecord[] {
  const at = list.findIndex((item) => item.id === record.id);
  if (at < 0) return [record, ...list];
  return list.map((item, i) => (i === at ? { ...record, installedAt: item.installedAt || record.installedAt } : item));
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** A stored list made safe to use: unreadable entries dropped, missing fields filled. */
export function readRecords(value: unknown): PluginRecord[] {
  const list = typeof value === 'string' ? safeParse(value) : value;
  if (!Array.isArray(list)) return [];
  return list.flatMap((item) => {
    const raw = (item ?? {}) as Record<string, unknown>;
    const id = text(raw.id);
    if (!id) return [];
    return [{
      id,
      name: text(raw.name) || id,
      version: text(raw.version) || '0.0.0',
      description: text(raw.description),
      url: text(raw.url),
      source: text(raw.source),
      enabled: raw.enabled === true,
      official: raw.official === true,
      local: raw.local === true,
      installedAt: text(raw.installedAt),
      approvedDigest: text(raw.approvedDigest),
    }];
  });
}

function safeParse(value: string): unknown {
  try {
    return JSON.parse(value);
  } catch {
    return null;
  }
}

/** Plug-ins loaded at start-up: enabled, text as approved, local ones only when just fetched afresh. */
export const startupRecords = (list: readonly PluginRecord[], freshLocal: ReadonlySet<string> = new Set(), digest: (source: string) => string = pluginDigest): PluginRecord[] =>
  list.filter((record) => record.enabled && (!record.local || freshLocal.has(record.url)) && record.source && isApproved(record, digest(record.source)));
