// The official registry document, module addresses and version marks.

export interface RegistryEntry {
  id: string;
  name: string;
  version: string;
  description: string;
  icon: string;
  /** The module's address: `url`, else `entry` resolved against the registry address. */
  url: string;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

export const REGISTRY_FILE = 'official-plugins.json';

/** The registry document's address under a registry base. */
export const registryUrl = (base: string): string => new URL(REGISTRY_FILE, base.endsWith('/') ? base : `${base}/`).href;

/** Entries without an id or without any address are dropped. */
export function parseRegistry(document: unknown, documentUrl: string): RegistryEntry[] {
  const list = (document as { plugins?: unknown } | null)?.plugins;
  if (!Array.isArray(list)) return [];
  return list.flatMap((item) => {
    const raw = (item ?? {}) as Record<string, unknown>;
    const id = text(raw.id);
    const address = text(raw.url) || text(raw.entry);
    if (!id || !address) return [];
    let url: string;
    try {
      url = text(raw.url) ? new URL(text(raw.url)).href : new URL(text(raw.entry), documentUrl).href;
    } catch {
      return [];
    }
    return [{ id, name: text(raw.name) || id, version: text(raw.version) || '0.0.0', description: text(raw.description), icon: text(raw.icon), url }];
  });
}

/** Three numeric parts split at "."; anything not a number counts 0. */
export function compareVersions(a: string, b: string): number {
  const parts = (version: string) => [0, 1, 2].map((i) => {
    const value = Number.parseInt(version.split('.')[i] ?? '', 10);
    return Number.isFinite(value) ? value : 0;
  });
  const [x, y] = [parts(a), parts(b)];
  for (let i = 0; i < 3; i += 1) if (x[i] !== y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

export const isNewer = (latest: string, installed: string): boolean => compareVersions(latest, installed) > 0;
export const versionStep = (installed: string, latest: string): string => `${installed} → ${latest}`;

/** A fresh fetch never reuses a cached copy: "t=<ms>" is added to the query. */
export const freshUrl = (url: string, now: number): string => `${url}${url.includes('?') ? '&' : '?'}t=${now}`;

export type AddressCheck = { ok: true; unencrypted: boolean } | { ok: false; message: string };

const LOOPBACK = /^(localhost|127(?:\.\d{1,3}){3}|\[::1\])$/i;

/** http and https only; plain http off this machine is marked "未加密" in the approval dialog. */
export function checkPluginAddress(address: string): AddressCheck {
  let url: URL;
  try {
    url = new URL(address.trim());
  } catch {
    return { ok: false, message: '插件地址无效' };
  }
  if (url.protocol !== 'https:' && url.protocol !== 'http:') return { ok: false, message: '插件地址只能是 http 或 https' };
  return { ok: true, unencrypted: url.protocol === 'http:' && !LOOPBACK.test(url.hostname) };
}
