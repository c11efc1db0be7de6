// Runs first of all start-up code: a channel key in the page address is taken out of it before
// usage events, error reports or anything else can read `location`. The canvas area applies it.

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

let pending: AddressImport | null = null;

function takeFromAddress(): void {
  if (typeof window === 'undefined') return;
  const { found, address } = stripAddressImport(window.location.href);
  if (!found) return;
  pending = found;
  window.history.replaceState(window.history.state, '', address);
}

takeFromAddress();

/** The imported base URL and key, handed out once. */
export function takeAddressImport(): AddressImport | null {
  const found = pending;
  pending = null;
  return found;
}
