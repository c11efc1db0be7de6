import { DEFAULT_CHANNEL_ID, DEFAULT_CHANNEL_NAME, defaultBaseUrl } from './defaults';
import type { AiConfig } from './types';

const BASE_KEYS = ['baseUrl', 'baseurl'];
const KEY_KEYS = ['apiKey', 'apikey'];

export interface AddressImport {
  baseUrl?: string;
  apiKey?: string;
}

export interface StrippedAddress {
  found: AddressImport | null;
  /** The address without the four import keys; equal to the input when nothing was found. */
  address: string;
}

function pick(params: URLSearchParams, keys: string[]): string | undefined {
  for (const key of keys) {
    const value = params.get(key);
    if (value !== null) return value;
  }
  return undefined;
}

function strip(query: string): { found: AddressImport | null; query: string } {
  const params = new URLSearchParams(query);
  const found: AddressImport = { baseUrl: pick(params, BASE_KEYS), apiKey: pick(params, KEY_KEYS) };
  if (found.baseUrl === undefined && found.apiKey === undefined) return { found: null, query };
  for (const key of [...BASE_KEYS, ...KEY_KEYS]) params.delete(key);
  const rest = params.toString();
  return { found, query: rest ? `?${rest}` : '' };
}

/** Finds a base URL and key in the search part, else in the hash after its first "?", and removes them. */
export function stripAddressImport(href: string): StrippedAddress {
  const url = new URL(href);
  if (url.search) {
    const { found, query } = strip(url.search);
    if (!found) return { found: null, address: href };
    url.search = query;
    return { found, address: url.toString() };
  }
  const at = url.hash.indexOf('?');
  if (at < 0) return { found: null, address: href };
  const { found, query } = strip(url.hash.slice(at + 1));
  if (!found) return { found: null, address: href };
  url.hash = `${url.hash.slice(0, at)}${query}`;
  return { found, address: url.toString() };
}

/** True when applying would send an existing key to a new host without a key of its own. */
export function redirectsExistingKey(config: AiConfig, found: AddressImport): boolean {
  const first = config.channels[0];
  return !!first?.apiKey && found.baseUrl !== undefined && found.apiKey === undefined && found.baseUrl.trim() !== first.baseUrl;
}

/** The configuration with the imported values on the first channel (or a new default one). */
export function applyAddressImport(config: AiConfig, found: AddressImport): AiConfig {
  const given = {
    ...(found.baseUrl !== undefined ? { baseUrl: found.baseUrl.trim() } : {}),
    ...(found.apiKey !== undefined ? { apiKey: found.apiKey.trim() } : {}),
  };
  const [first, ...rest] = config.channels;
  const channel = first
    ? { ...first, ...given }
    : { id: DEFAULT_CHANNEL_ID, name: DEFAULT_CHANNEL_NAME, baseUrl: defaultBaseUrl('openai'), apiKey: '', apiFormat: 'openai' as const, models: [], ...given };
  return { ...config, ...given, channels: [channel, ...rest] };
}
