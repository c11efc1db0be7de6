// Installing, updating, switching and removing plug-ins. A text runs only after the user approved
// its exact digest; a text that fails to load leaves the installed version as it was.
import type { PluginHost } from './hostFrame';
import { isApproved, pluginDigest, upsertRecord, type PluginRecord } from './pluginRecords';
import { checkPluginAddress, freshUrl, parseRegistry, registryUrl, type RegistryEntry } from './registry';

export interface Approval {
  url: string;
  digest: string;
  /** Plain http off this machine: anyone on the way could change the text. */
  unencrypted: boolean;
}

export interface InstallDeps {
  fetchText(url: string): Promise<string>;
  approve(approval: Approval): Promise<boolean>;
  activate(text: { source: string; approvedDigest: string }, expectedId?: string): Promise<PluginHost>;
  deactivate(id: string): void;
  readList(): Promise<PluginRecord[]>;
  writeList(list: readonly PluginRecord[]): Promise<void>;
  now(): number;
}

export const downloadFailed = (status: number): string => `下载失败 (HTTP ${status})`;
export const registryFailed = (status: number): string => `获取官方插件列表失败 (HTTP ${status})`;

/** A module's text; a failing status is an error with its code. */
export async function fetchPluginText(url: string, fetcher: typeof fetch = fetch): Promise<string> {
  const response = await fetcher(url);
  if (!response.ok) throw new Error(downloadFailed(response.status));
  return response.text();
}

/** The official registry's entries. */
export async function fetchRegistry(base: string, fetcher: typeof fetch = fetch): Promise<RegistryEntry[]> {
  const url = registryUrl(base);
  const response = await fetcher(url, { headers: { accept: 'application/json' } });
  if (!response.ok) throw new Error(registryFailed(response.status));
  return parseRegistry(await response.json(), url);
}

/** Asks for approval unless the text is the one already approved; false when the user declined. */
async function approvedDigest(url: string, text: string, known: string, deps: InstallDeps): Promise<string | null> {
  const digest = pluginDigest(text);
  if (isApproved({ approvedDigest: known }, digest)) return digest;
  const address = checkPluginAddress(url);
  if (!address.ok) throw new Error(address.message);
  return (await deps.approve({ url, digest, unencrypted: address.unencrypted })) ? digest : null;
}

export interface InstallRequest {
  url: string;
  official?: boolean;
  /** Update: bypass any cached copy. */
  fresh?: boolean;
}

/**
 * Fetch, approve, load, then store: the record of an id already installed is replaced in place.
 * Answers the stored record, or null when the user declined.
 */
export async function installPlugin({ url, official = false, fresh = false }: InstallRequest, deps: InstallDeps): Promise<PluginRecord | null> {
  const address = checkPluginAddress(url);
  if (!address.ok) throw new Error(address.message);
  const source = await deps.fetchText(fresh ? freshUrl(url.trim(), deps.now()) : url.trim());
  const digest = await approvedDigest(url.trim(), source, '', deps);
  if (!digest) return null;
  const { manifest } = await deps.activate({ source, approvedDigest: digest });
  const list = await deps.readList();
  const previous = list.find((item) => item.id === manifest.id);
  const record: PluginRecord = {
    id: manifest.id,
    name: manifest.name || manifest.id,
    version: manifest.version || '0.0.0',
    description: manifest.description ?? '',
    url: url.trim(),
    source,
    enabled: true,
    official: official || (previous?.official ?? false),
    local: false,
    installedAt: new Date(deps.now()).toISOString(),
    approvedDigest: digest,
  };
  await deps.writeList(upsertRecord(list, record));
  return record;
}

async function saveRecord(id: string, patch: Partial<PluginRecord>, deps: InstallDeps): Promise<void> {
  const list = await deps.readList();
  await deps.writeList(list.map((item) => (item.id === id ? { ...item, ...patch } : item)));
}

/**
 * Switches a plug-in on or off. Switching on runs the stored text (local ones are fetched afresh)
 * and asks again when that text is not the approved one. False when the user declined.
 */
export async function setPluginEnabled(record: PluginRecord, enabled: boolean, deps: InstallDeps): Promise<boolean> {
  if (!enabled) {
    deps.deactivate(record.id);
    await saveRecord(record.id, { enabled: false }, deps);
    return true;
  }
  const source = record.local ? await deps.fetchText(freshUrl(record.url, deps.now())) : record.source;
  const digest = await approvedDigest(record.url, source, record.approvedDigest, deps);
  if (!digest) return false;
  // a discovered local plug-in is known by its address until its text first runs
  const { manifest } = await deps.activate({ source, approvedDigest: digest }, record.local ? undefined : record.id);
  const named = record.local ? { id: manifest.id, name: manifest.name || manifest.id, version: manifest.version || '0.0.0', description: manifest.description ?? '' } : {};
  await saveRecord(record.id, { ...named, enabled: true, source, approvedDigest: digest }, deps);
  return true;
}

export async function uninstallPlugin(id: string, deps: InstallDeps): Promise<void> {
  deps.deactivate(id);
  const list = await deps.readList();
  await deps.writeList(list.filter((item) => item.id !== id));
}
