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

export function resolveAppLink(href: string, apps: unknown): AppLinkTarget | null {
  const match = /^\/app\/([^/?#]+)\/[^?#]*(\?[^#]*)?/.exec(href);
  if (!match || !Array.isArray(apps)) return null;
  const slug = match[1];
  const prefix = `/app/${slug}/`;
  const found = (apps as InstalledAppLike[]).find((app) => {
    const id = String(app?.id ?? app?.app_id ?? '');
    const entry = typeof app?.manifest?.entry_url === 'string' ? app.manifest.entry_url : '';
    return id === slug || entry.startsWith(prefix);
  });
  if (!found) return null;
  const params = Object.fromEntries(new URLSearchParams(match[2] ?? ''));
  return { appId: String(found.id ?? found.app_id), params };
}
