/** What a view knows of the proxy for its device base: an address, null (use the relay) or undefined (preparing). */
export interface OpsFrameBase {
  deviceBase: string;
  base: string | null | undefined;
}

export interface OpsBaseInputs {
  desktop: boolean;
  relay: boolean;
  deviceBase: string;
  value: OpsFrameBase | undefined;
  relayBase: string | null;
}

/** The base the ops-support frame loads from, and whether the address takes the relay form (with `mc`). */
export interface OpsBaseChoice {
  base: string | null;
  relayForm: boolean;
}

/** The hub relay address of the stored device; only with a device id and an https hub. */
export function relayBaseOf(hubBase: string, deviceId: string): string | null {
  if (!deviceId || !hubBase.startsWith('https://')) return null;
  return `${hubBase}/api/relay/${encodeURIComponent(deviceId)}`;
}

export function chooseOpsBase({ desktop, relay, deviceBase, value, relayBase }: OpsBaseInputs): OpsBaseChoice {
  if (relay || !deviceBase.startsWith('http://')) return { base: deviceBase, relayForm: relay };
  if (!desktop) return { base: relayBase, relayForm: true };
  if (!value || value.deviceBase !== deviceBase || value.base === undefined) return { base: null, relayForm: false };
  if (value.base !== null) return { base: value.base, relayForm: false };
  return { base: relayBase, relayForm: true };
}
