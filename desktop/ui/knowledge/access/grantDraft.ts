// App grants: which installed apps can be granted, the per-app draft and when it counts as changed.

export type AccessMode = 'all' | 'selected';

export interface AppGrant {
  app_id: string;
  access_mode?: string;
  permissions?: string[];
  knowledge_base_ids?: string[];
}

export interface GrantDraft {
  mode: AccessMode;
  ids: string[];
}

export interface GrantableApp {
  id: string;
  name: string;
}

export const SEARCH_SCOPE = 'knowledge:search';

/** Installed apps whose manifest declares the search scope. */
export function grantableApps(installed: unknown): GrantableApp[] {
  if (!Array.isArray(installed)) return [];
  return installed.flatMap((app: { id?: unknown; app_id?: unknown; name?: unknown; manifest?: { scopes?: unknown; name?: unknown } }) => {
    const scopes = app?.manifest?.scopes;
    const id = app?.id ?? app?.app_id;
    if (!Array.isArray(scopes) || !scopes.includes(SEARCH_SCOPE) || (typeof id !== 'string' && typeof id !== 'number')) return [];
    const name = typeof app.name === 'string' && app.name ? app.name : typeof app.manifest?.name === 'string' ? app.manifest.name : String(id);
    return [{ id: String(id), name }];
  });
}

const modeOf = (grant: AppGrant): AccessMode => (grant.access_mode === 'all' ? 'all' : 'selected');
const idsOf = (grant: AppGrant) => (Array.isArray(grant.knowledge_base_ids) ? grant.knowledge_base_ids.map(String) : []);

export function draftFrom(grant: AppGrant | undefined): GrantDraft {
  return grant ? { mode: modeOf(grant), ids: modeOf(grant) === 'all' ? [] : idsOf(grant) } : { mode: 'selected', ids: [] };
}

const sorted = (ids: readonly string[]) => JSON.stringify([...ids].sort());

export function isDraftChanged(draft: GrantDraft, grant: AppGrant | undefined): boolean {
  if (!grant) return draft.mode === 'all' || draft.ids.length > 0;
  if (draft.mode !== modeOf(grant)) return true;
  return draft.mode === 'selected' && sorted(draft.ids) !== sorted(idsOf(grant));
}

export function savedScopeLabel(grant: AppGrant | undefined): string {
  if (!grant) return '未授权';
  if (modeOf(grant) === 'all') return '全部知识库';
  const count = idsOf(grant).length;
  return count ? `指定 ${count} 个知识库` : '未授权';
}

/** The record a save sends: always the search permission; no ids for all libraries. */
export const grantRecord = (appId: string, draft: GrantDraft): Record<string, unknown> & AppGrant => ({
  app_id: appId,
  access_mode: draft.mode,
  permissions: ['search'],
  knowledge_base_ids: draft.mode === 'all' ? [] : draft.ids,
});

/** A developer key as the table shows it: the record's prefix when it has one, then eight bullets. */
export function maskedKey(record: { prefix?: unknown }): string {
  return `${typeof record.prefix === 'string' ? record.prefix : ''}••••••••`;
}

export const keyLabel = (name: string) => name.trim() || '默认密钥';
