// Forms of a device base URL. A base never ends with "/".

export function cutTrailingSlash(base: string): string {
  return base.replace(/\/+$/, '');
}

/** A typed address: trimmed, trailing "/" cut, `http://` added when no scheme is given. */
export function baseFromTypedAddress(text: string): string {
  const trimmed = cutTrailingSlash(text.trim());
  return /^[a-z][a-z0-9+.-]*:\/\//i.test(trimmed) ? trimmed : `http://${trimmed}`;
}

/** The device hub's relay form of a device base. */
export function relayBaseUrl(hubBase: string, deviceId: string): string {
  return `${cutTrailingSlash(hubBase)}/api/relay/${encodeURIComponent(deviceId)}`;
}

/** The live socket address of a base: the leading "http" becomes "ws" (so https gives wss). */
export function socketUrlForBase(base: string): string {
  if (!base) return '';
  return `${base.replace(/^http/i, 'ws')}/ws`;
}

/** The device id named by a relay base, or "" when the base is not a relay URL. */
export function deviceIdFromRelayBase(base: string): string {
  const match = /\/api\/relay\/([^/?#]+)/.exec(base);
  if (!match) return '';
  try {
    return decodeURIComponent(match[1]);
  } catch {
    return match[1];
  }
}

/** Origin of an absolute URL, or "" when it does not parse. */
export function originOf(url: string): string {
  try {
    return new URL(url).origin;
  } catch {
    return '';
  }
}
