import { parseJsonText } from '../../shell/device/failure';
import { fillEntryPlaceholder } from '../entryPath';

/** An app item of the Home market. */
export interface MarketAppItem {
  identifier: string;
  name?: string;
  description?: string;
  icon?: string;
  latest_version?: string;
  platform?: string;
  kind?: string;
  payload?: unknown;
}

interface PayloadVersion {
  version?: unknown;
  arch?: unknown;
  package_url?: unknown;
  sha256?: unknown;
  sig?: unknown;
}

export const NO_PACKAGE_TEXT = '该应用还没有可用的发布包版本。';

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function payloadOf(item: MarketAppItem): Record<string, unknown> {
  const raw = typeof item.payload === 'string' ? parseJsonText(item.payload) : item.payload;
  return isObject(raw) ? raw : {};
}

function versionOf(item: MarketAppItem, versions: PayloadVersion[]): unknown {
  if (item.latest_version) return item.latest_version;
  return versions.at(-1)?.version;
}

const listOr = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

/** The device's install request for a market item; refuses an item that has nothing to install. */
export function marketInstallSpec(item: MarketAppItem): Record<string, unknown> {
  const payload = payloadOf(item);
  const versions = listOr(payload.versions).filter(isObject) as PayloadVersion[];
  const version = versionOf(item, versions);
  const packages = versions
    .filter((entry) => entry.version === version && typeof entry.package_url === 'string' && entry.package_url)
    .map((entry) => ({
      arch: entry.arch ?? 'any',
      package_url: entry.package_url,
      sha256: entry.sha256,
      sig: entry.sig ?? '',
    }));
  const capabilities = listOr(payload.capabilities);
  if (packages.length === 0 && capabilities.length === 0) throw new Error(NO_PACKAGE_TEXT);
  const id = item.identifier;
  const entry = typeof payload.entry === 'string' && payload.entry ? payload.entry : `/app/${id}/`;
  const spec: Record<string, unknown> = {
    app_id: id,
    slug: id,
    name: item.name,
    platform: item.platform,
    version,
    manifest: {
      entry_url: fillEntryPlaceholder(entry, id),
      icon: item.icon,
      platform: payload.platform ?? item.platform,
      capabilities,
      scopes: listOr(payload.scopes),
      message_bus: payload.message_bus,
      account_optional: payload.account_optional,
    },
    packages,
  };
  if (item.icon) spec.icon = item.icon;
  return spec;
}
