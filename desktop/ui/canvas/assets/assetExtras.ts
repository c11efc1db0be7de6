// Notes and typed covers of assets. The device keeps only title, tags and source on a file, so
// these live in the app's key-value store, keyed by file id.
import type { Asset } from './types';

export const EXTRAS_KEY = 'app_state::infinite-canvas:asset_extras';

export interface AssetExtras {
  note?: string;
  coverUrl?: string;
}

export type ExtrasMap = Record<string, AssetExtras>;

const text = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');

// device media addresses are derived from the file id at every load and may carry the relay token
const DEVICE_MEDIA = /\/api\/files\/[^/?#]+\/(raw|poster|thumb|lastframe)\b/;

/** The cover worth keeping: typed or uploaded, never a device media address. */
export const keptCover = (url: unknown): string => {
  const cover = text(url);
  return cover && !DEVICE_MEDIA.test(cover) ? cover : '';
};

export function parseExtras(value: unknown): ExtrasMap {
  let record: unknown = value;
  try {
    if (typeof value === 'string') record = JSON.parse(value);
  } catch {
    return {};
  }
  if (!record || typeof record !== 'object' || Array.isArray(record)) return {};
  const map: ExtrasMap = {};
  for (const [id, extras] of Object.entries(record as Record<string, unknown>)) {
    const entry = cleanExtras((extras ?? {}) as AssetExtras);
    if (entry) map[id] = entry;
  }
  return map;
}

function cleanExtras(extras: AssetExtras): AssetExtras | null {
  const note = text(extras.note);
  const coverUrl = keptCover(extras.coverUrl);
  if (!note && !coverUrl) return null;
  return { ...(note ? { note } : {}), ...(coverUrl ? { coverUrl } : {}) };
}

/** The map with `id`'s extras merged with the fields `change` names; an entry left empty goes. */
export function setExtras(map: ExtrasMap, id: string, change: AssetExtras): ExtrasMap {
  const { [id]: current, ...rest } = map;
  const named = Object.fromEntries(Object.entries(change).filter(([, v]) => v !== undefined));
  const next = cleanExtras({ ...current, ...named });
  return next ? { ...rest, [id]: next } : rest;
}

export function moveExtras(map: ExtrasMap, from: string, to: string): ExtrasMap {
  const { [from]: moved, ...rest } = map;
  return moved ? { ...rest, [to]: moved } : rest;
}

export function dropExtras(map: ExtrasMap, id: string): ExtrasMap {
  const { [id]: _dropped, ...rest } = map;
  return rest;
}

/** The asset with its stored note and cover; a typed cover wins over the derived one. */
export function withExtras(asset: Asset, map: ExtrasMap): Asset {
  const extras = map[asset.id];
  if (!extras) return asset;
  return { ...asset, ...(extras.note ? { note: extras.note } : {}), ...(extras.coverUrl ? { coverUrl: extras.coverUrl } : {}) };
}
