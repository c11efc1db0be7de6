const PLACEHOLDER = /^\/app\/(?:<identifier>|%3Cidentifier%3E)(?=\/|$)/i;

/** A manifest entry with its leading `/app/<identifier>` placeholder filled by the app's encoded id. */
export function fillEntryPlaceholder(entry: string, appId: string): string {
  return entry.replace(PLACEHOLDER, () => `/app/${encodeURIComponent(appId)}`);
}
