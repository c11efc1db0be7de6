// Which knowledge libraries each installed app may search. Drafts are kept per app while the page
// is open; saving a grant for all libraries asks first.
import { useQuery } from '@tanstack/react-query';
import { useEffect, useMemo, useState } from 'react';
import { api, queries, recordUsage } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import { VirtualList } from '../common/VirtualList';
import { failureMessage } from '../common/failure';
import { readList, type KnowledgeLibrary } from '../common/records';
import { Button, EmptyState } from '../common/ui';
import {
  draftFrom, grantRecord, grantableApps, isDraftChanged, savedScopeLabel,
  type AppGrant, type GrantDraft, type GrantableApp,
} from './grantDraft';

async function readGrantData() {
  const [installed, grants] = await Promise.all([api.listInstalledApps(), api.listKnowledgeAppGrants()]);
  return { apps: grantableApps(readList(installed, 'apps', 'items')), grants: readList<AppGrant>(grants, 'grants', 'items') };
}

const searchField = 'w-full rounded-md border border-input bg-background px-3 py-1.5 text-sm outline-none focus:ring-2 focus:ring-ring';

export function GrantsPage() {
  const data = useQuery({ queryKey: ['knowledge-app-grants'], queryFn: readGrantData, retry: false, staleTime: 0 });
  const libraries = readList<KnowledgeLibrary>(useQuery(queries.knowledgeLibraries()).data, 'libraries', 'items');
  const [saved, setSaved] = useState<Record<string, AppGrant>>({});
  const [drafts, setDrafts] = useState<Record<string, GrantDraft>>({});
  const [appId, setAppId] = useState<string | null>(null);
  const [appSearch, setAppSearch] = useState('');
  const [libSearch, setLibSearch] = useState('');
  const [onlyChosen, setOnlyChosen] = useState(false);
  const [savingFor, setSavingFor] = useState<string | null>(null);

  useEffect(() => {
    if (data.data) {
      setSaved(Object.fromEntries(data.data.grants.map((g) => [String(g.app_id), g])));
      setAppId((current) => current ?? data.data.apps[0]?.id ?? null);
    }
  }, [data.data]);

  useEffect(() => {
    if (data.error) void dialogs.alert('加载失败', failureMessage(data.error, '无法加载应用授权'));
  }, [data.error]);

  const apps = data.data?.apps ?? [];
  const draftOf = (id: string) => drafts[id] ?? draftFrom(saved[id]);
  const needle = appSearch.trim().toLowerCase();
  const shownApps = apps.filter((app) => !needle || app.name.toLowerCase().includes(needle) || app.id.toLowerCase().includes(needle));
  const app = apps.find((a) => a.id === appId);

  const choose = (id: string) => {
    setAppId(id);
    setLibSearch('');
    setOnlyChosen(false);
  };

  async function save(target: GrantableApp) {
    const draft = draftOf(target.id);
    if (draft.mode === 'selected' && draft.ids.length === 0) {
      await dialogs.alert('请选择知识库', '按指定知识库授权时，至少选择一个知识库。');
      return;
    }
    if (draft.mode === 'all') {
      const ok = await dialogs.confirm('允许访问全部知识库？', {
        message: '该应用将能够访问当前以及未来创建的所有知识库。请确认应用可信且确实需要此范围。',
        confirmLabel: '确认授权',
        danger: true,
      });
      if (!ok) return;
    }
    setSavingFor(target.id);
    try {
      const reply = (await api.saveKnowledgeAppGrant(grantRecord(target.id, draft))) as AppGrant;
      const grant = { ...grantRecord(target.id, draft), ...reply };
      setSaved((s) => ({ ...s, [target.id]: grant }));
      setDrafts((d) => ({ ...d, [target.id]: draftFrom(grant) }));
      recordUsage('knowledge.grant', {
        app_id: target.id,
        access_mode: grant.access_mode,
        kb_count: Array.isArray(grant.knowledge_base_ids) ? grant.knowledge_base_ids.length : 0,
      });
      notices.success('授权已更新', `${target.name}的知识库访问范围已保存。`);
    } catch (failure) {
      await dialogs.alert('保存失败', failureMessage(failure, '无法保存知识库授权'));
    } finally {
      setSavingFor(null);
    }
  }

  if (data.isPending) return <p className="p-6 text-sm text-muted-foreground">正在加载应用授权</p>;
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 p-5" data-testid="knowledge-grants">
      <header>
        <h2 className="text-base font-semibold">应用访问授权</h2>
        <p className="text-xs text-muted-foreground">权限由 QuillmarMax 管理。应用只能列出和向量检索这里授权的知识库，不能上传、修改或删除内容。</p>
      </header>
      {apps.length === 0 ? (
        <EmptyState title="暂无声明 knowledge:search 的已安装应用。" />
      ) : (
        <div className="flex min-h-0 flex-1 gap-4">
          <section className="flex w-72 shrink-0 flex-col gap-2">
            <h3 className="text-sm font-semibold">应用列表</h3>
            <input className={searchField} placeholder="搜索应用" aria-label="搜索应用" value={appSearch} onChange={(e) => setAppSearch(e.target.value)} />
            <p className="text-xs text-muted-foreground">{`共 ${apps.length} 个可授权应用`}</p>
            {shownApps.length === 0 ? (
              <p className="text-sm text-muted-foreground">没有匹配的应用</p>
            ) : (
              <VirtualList
                items={shownApps}
                rowHeight={60}
                className="flex-1"
                label="应用列表"
                keyOf={(a) => a.id}
                render={(a) => (
                  <button
                    type="button"
                    data-app={a.id}
                    className={`flex h-[56px] w-full items-center gap-2 rounded-md px-2 text-left ${a.id === appId ? 'bg-accent' : 'hover:bg-accent/60'}`}
                    onClick={() => choose(a.id)}
                  >
                    <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md bg-primary/15 text-sm font-semibold text-primary">
                      {a.name.charAt(0).toUpperCase()}
                    </span>
                    <span className="min-w-0 flex-1">
                      <span className="flex items-center gap-1 text-sm font-medium">
                        <span className="truncate">{a.name}</span>
                        {isDraftChanged(draftOf(a.id), saved[a.id]) && <span title="有未保存的修改" className="h-2 w-2 rounded-full bg-amber-500" />}
                      </span>
                      <span className="block truncate text-xs text-muted-foreground">{a.id}</span>
                    </span>
                    <span className="shrink-0 text-xs text-muted-foreground">{savedScopeLabel(saved[a.id])}</span>
                  </button>
                )}
              />
            )}
          </section>
          {app && (
            <GrantDetail
              app={app}
              grant={saved[app.id]}
              draft={draftOf(app.id)}
              libraries={libraries}
              saving={savingFor === app.id}
              libSearch={libSearch}
              onlyChosen={onlyChosen}
              onLibSearch={setLibSearch}
              onOnlyChosen={setOnlyChosen}
              onDraft={(draft) => setDrafts((d) => ({ ...d, [app.id]: draft }))}
              onCancel={() => setDrafts((d) => ({ ...d, [app.id]: draftFrom(saved[app.id]) }))}
              onSave={() => save(app)}
            />
          )}
        </div>
      )}
    </div>
  );
}

interface DetailProps {
  app: GrantableApp;
  grant: AppGrant | undefined;
  draft: GrantDraft;
  libraries: KnowledgeLibrary[];
  saving: boolean;
  libSearch: string;
  onlyChosen: boolean;
  onLibSearch(text: string): void;
  onOnlyChosen(on: boolean): void;
  onDraft(draft: GrantDraft): void;
  onCancel(): void;
  onSave(): void;
}

const MODES = [
  ['selected', '指定知识库', '仅访问勾选的知识库（推荐）'],
  ['all', '全部知识库', '包含当前以及未来新建的知识库'],
] as const;

function GrantDetail({ app, grant, draft, libraries, saving, libSearch, onlyChosen, onLibSearch, onOnlyChosen, onDraft, onCancel, onSave }: DetailProps) {
  const changed = isDraftChanged(draft, grant);
  const chosen = useMemo(() => new Set(draft.ids), [draft.ids]);
  const needle = libSearch.trim().toLowerCase();
  const shown = libraries.filter((lib) => (!needle || (lib.name ?? '').toLowerCase().includes(needle)) && (!onlyChosen || chosen.has(lib.id)));
  const toggle = (id: string) => onDraft({ ...draft, ids: chosen.has(id) ? draft.ids.filter((x) => x !== id) : [...draft.ids, id] });
  return (
    <section className="flex min-w-0 flex-1 flex-col gap-3 rounded-lg border border-border p-4" data-testid="grant-detail">
      <div className="flex items-center gap-2">
        <div className="mr-auto min-w-0">
          <div className="flex items-center gap-2">
            <span className="truncate font-medium">{app.name}</span>
            <span className="rounded-full bg-accent px-2 py-0.5 text-xs">{grant ? '已授权' : '未授权'}</span>
          </div>
          <div className="text-xs text-muted-foreground">{app.id}</div>
        </div>
        <Button disabled={!changed || saving} onClick={onCancel}>取消</Button>
        <Button tone="primary" disabled={!changed || saving} onClick={onSave}>保存更改</Button>
      </div>
      <div>
        <h4 className="text-sm font-semibold">授权范围</h4>
        <p className="text-xs text-muted-foreground">选择该应用能够查询的知识库范围。</p>
      </div>
      <div className="grid grid-cols-2 gap-3" role="radiogroup" aria-label="授权范围">
        {MODES.map(([mode, label, hint]) => (
          <button
            key={mode}
            type="button"
            role="radio"
            aria-checked={draft.mode === mode}
            className={`rounded-lg border p-3 text-left ${draft.mode === mode ? 'border-primary bg-primary/10' : 'border-border hover:bg-accent'}`}
            onClick={() => onDraft({ ...draft, mode })}
          >
            <div className="text-sm font-medium">{label}</div>
            <div className="text-xs text-muted-foreground">{hint}</div>
          </button>
        ))}
      </div>
      {draft.mode === 'all' ? (
        <div className="rounded-md border border-amber-500/50 bg-amber-500/10 p-3 text-sm">
          <div className="font-medium">此范围会自动包含未来的知识库</div>
          <div className="text-xs text-muted-foreground">只有在应用可信且持续需要访问全部内容时使用。保存时需要再次确认。</div>
        </div>
      ) : (
        <div className="flex min-h-0 flex-1 flex-col gap-2">
          <div className="flex items-center gap-3">
            <input className={searchField} placeholder="搜索知识库" aria-label="搜索知识库" value={libSearch} onChange={(e) => onLibSearch(e.target.value)} />
            <span className="shrink-0 text-xs text-muted-foreground">{`已选择 ${draft.ids.length} / ${libraries.length}`}</span>
            <label className="flex shrink-0 items-center gap-1 text-xs">
              <input type="checkbox" checked={onlyChosen} onChange={(e) => onOnlyChosen(e.target.checked)} />
              仅看已选
            </label>
          </div>
          {shown.length === 0 ? (
            <p className="text-sm text-muted-foreground">{onlyChosen ? '还没有选择知识库' : '没有匹配的知识库'}</p>
          ) : (
            <VirtualList
              items={shown}
              rowHeight={40}
              className="flex-1"
              keyOf={(lib) => lib.id}
              render={(lib) => (
                <label className="flex h-full items-center gap-2 px-2 text-sm hover:bg-accent/60">
                  <input type="checkbox" aria-label={lib.name} checked={chosen.has(lib.id)} onChange={() => toggle(lib.id)} />
                  <span className="min-w-0 flex-1 truncate">{lib.name}</span>
                  <span className="text-xs text-muted-foreground">{`${lib.file_count ?? 0} 个文件`}</span>
                </label>
              )}
            />
          )}
        </div>
      )}
    </section>
  );
}
