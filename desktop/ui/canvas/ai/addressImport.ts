import { DEFAULT_CHANNEL_ID, DEFAULT_CHANNEL_NAME, defaultBaseUrl } from './defaults';
import type { AddressImport } from '../../shell/startup/addressImport';
import type { AiConfig } from './types';

export { stripAddressImport, type AddressImport } from '../../shell/startup/addressImport';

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
