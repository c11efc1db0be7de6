// Resolving an in-app `/app/<slug>/?…` link against the installed apps.

export interface AppLinkTarget {
  appId: string;
  params: Record<string, string>;
}

interface InstalledAppLike {
  id?: unknown;
  app_id?: unknown;
  manifest?: { entry_url?: unknown } | null;
}

/** The installed app whose id is the slug or whose entry lives under `/app/{slug}/`. */
export function findInstalledApp(apps: unknown, slug: string): { appId: string } | null {
  if (!Array.isArray(apps)) return null;
  const prefix = `/app/${slug}/`;
  const found = (apps as InstalledAppLike[]).find((app) => {
    const id = String(app?.id ?? app?.app_id ?? '');
    const entry = typeof app?.manifest?.entry_url === 'string' ? app.manifest.entry_url : '';
    return id === slug || entry.startsWith(prefix);
  });
  return found ? { appId: String(found.id ?? found.app_id) } : null;
}

export function resolveAppLink(href: string, apps: unknown): AppLinkTarget | null {
  const match = /^\/app\/([^/?#]+)\/[^?#]*(\?[^#]*)?/.exec(href);
  const found = match ? findInstalledApp(apps, match[1]) : null;
  if (!match || !found) return null;
  const params = Object.fromEntries(new URLSearchParams(match[2] ?? ''));
  return { appId: found.appId, params };
}
