import { appIdOf, entryPathOf, isDeviceEntry, OPS_SUPPORT_ID, type AppRecord } from '../appRecord';

/** Appends query members in front of any fragment, with "?" or "&" as the path needs. */
export function withQuery(address: string, members: Array<[string, string]>): string {
  const kept = members.filter(([, value]) => value !== '');
  if (kept.length === 0) return address;
  const hashAt = address.indexOf('#');
  const head = hashAt < 0 ? address : address.slice(0, hashAt);
  const fragment = hashAt < 0 ? '' : address.slice(hashAt);
  const query = kept.map(([key, value]) => `${encodeURIComponent(key)}=${encodeURIComponent(value)}`).join('&');
  return `${head}${head.includes('?') ? '&' : '?'}${query}${fragment}`;
}

const paramsOf = (params: Record<string, unknown> | null | undefined): Array<[string, string]> =>
  Object.entries(params ?? {})
    .filter(([, value]) => value !== undefined && value !== null)
    .map(([key, value]) => [key, String(value)]);

export interface FrameInputs {
  app: AppRecord;
  entryParams?: Record<string, unknown> | null;
  /** Base for device entries; null while it is not known (no frame yet). */
  base: string | null;
  /** The hub token when the base is a relay base, else "". */
  relayToken: string;
  cacheBuster: string;
  pageOrigin: string;
}

export interface FrameSpec {
  /** null: no frame can be made yet. */
  address: string | null;
  outside: boolean;
  sandbox: string;
  allow?: string;
  /** The origin a same-origin frame must speak from; null for opaque frames. */
  frameOrigin: string | null;
  /** Set only for apps that declared frontend-direct access and may fetch an app token. */
  directOrigin: string | null;
}

const BASE_SANDBOX = 'allow-scripts allow-forms allow-popups';

function httpOrigin(address: string, pageOrigin: string): string | null {
  try {
    const url = new URL(address, pageOrigin);
    if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
    return url.origin !== pageOrigin ? url.origin : null;
  } catch {
    return null;
  }
}

/** The frame's address, sandbox and the origin rules its messages are held to. */
export function frameSpec(input: FrameInputs): FrameSpec {
  const entry = withQuery(entryPathOf(input.app), paramsOf(input.entryParams));
  if (!isDeviceEntry(entry)) {
    return { address: entry, outside: true, sandbox: BASE_SANDBOX, frameOrigin: null, directOrigin: null };
  }
  const isOps = appIdOf(input.app) === OPS_SUPPORT_ID;
  const allow = isOps ? 'microphone' : undefined;
  if (input.base === null) return { address: null, outside: false, sandbox: BASE_SANDBOX, allow, frameOrigin: null, directOrigin: null };
  const address = withQuery(`${input.base}${entry}`, [
    ['_cb', input.cacheBuster],
    ['mc', input.relayToken],
  ]);
  const foreignOrigin = httpOrigin(address, input.pageOrigin);
  const direct = input.app.manifest?.frontend_direct === true ? foreignOrigin : null;
  const sameOrigin = (isOps || direct !== null) && foreignOrigin !== null;
  return {
    address,
    outside: false,
    sandbox: sameOrigin ? `${BASE_SANDBOX} allow-same-origin` : BASE_SANDBOX,
    allow,
    frameOrigin: sameOrigin ? foreignOrigin : null,
    directOrigin: direct,
  };
}
