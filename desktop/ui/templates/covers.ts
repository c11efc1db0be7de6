// Where a template's cover file comes from: the page's own bundle or the cover store.
import { coverStoreBase } from '../shell/session/buildSettings';

const bundled = import.meta.glob('./covers/*.svg', { eager: true, query: '?url', import: 'default' }) as Record<string, string>;

export const COVER_STORE_PATH = '/quillmar/client-assets/templates/';

export function coverUrl(file: string | undefined): string | undefined {
  if (!file) return undefined;
  return bundled[`./covers/${file}`] ?? `${coverStoreBase()}${COVER_STORE_PATH}${encodeURIComponent(file)}`;
}
