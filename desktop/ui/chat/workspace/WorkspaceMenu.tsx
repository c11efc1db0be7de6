// The composer's workspace menu: choose, create, sync and delete the PC ↔ device folder mappings.
import { FolderSync } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { useOutsideClose } from '../../shared/popover/useOutsideClose';
import { api } from '../../shell/api';
import { pickDirectory } from '../../shell/host';
import { dialogs, useUiStore } from '../../shell/state';
import { pageSyncPorts } from './pagePorts';
import { workspaceList } from './periodicSync';
import { syncWorkspace, type Workspace } from './sync';

export const WORKSPACE_SKILL = 'agent-workspace';

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

export const newWorkspaceRecord = (localPath: string) => ({
  id: '',
  name: '',
  nas_path: '',
  local_path: localPath,
  sync_mode: 'two-way',
  delete_sync: true,
  enabled: true,
  git_enabled: false,
  allow_pull: true,
  allow_commit: true,
  allow_push: false,
});

function choose(id: string): void {
  const store = useUiStore.getState();
  store.setWorkdir(id);
  if (!store.agentSkills.includes(WORKSPACE_SKILL)) store.setAgentSkills([...store.agentSkills, WORKSPACE_SKILL]);
}

function WorkspaceRow({ workspace, active, onChanged }: { workspace: Workspace; active: boolean; onChanged(): void }) {
  const [syncing, setSyncing] = useState(false);
  const sync = async () => {
    setSyncing(true);
    try {
      const outcome = await syncWorkspace(workspace, pageSyncPorts());
      await dialogs.alert('同步完成', outcome.text);
      onChanged();
    } catch (error) {
      await dialogs.alert('同步失败', errorText(error));
    } finally {
      setSyncing(false);
    }
  };
  const remove = async () => {
    const name = workspace.name ?? '';
    const yes = await dialogs.confirm('删除工作区映射', { message: `只删除映射配置，不删除本地或 NAS 文件。确认删除「${name}」？`, confirmLabel: '删除映射', danger: true });
    if (!yes) return;
    try {
      await api.deleteWorkspace(workspace.id);
      if (useUiStore.getState().workdir === workspace.id) useUiStore.getState().setWorkdir('');
    } finally {
      onChanged();
    }
  };
  return (
    <li data-testid="workspace-row" data-workspace-id={workspace.id} className={`flex items-center gap-2 rounded-md px-2 py-1.5 text-xs ${active ? 'bg-muted' : ''}`}>
      <button type="button" className="min-w-0 flex-1 text-left" onClick={() => choose(workspace.id)}>
        <span className="block truncate text-sm text-foreground">{workspace.name}</span>
        <span className="block truncate text-muted-foreground">{`PC ${workspace.local_path || '未选'} → NAS ${workspace.nas_path ?? ''}`}</span>
      </button>
      {workspace.git_enabled && <span className="rounded bg-muted px-1 text-muted-foreground">Git</span>}
      <button type="button" disabled={syncing} onClick={() => void sync()} className="text-primary disabled:opacity-60">
        {syncing ? '同步中...' : '同步'}
      </button>
      <button type="button" onClick={() => void remove()} className="text-destructive">
        删除
      </button>
    </li>
  );
}

export function WorkspaceMenu() {
  const workdir = useUiStore((s) => s.workdir);
  const [open, setOpen] = useState(false);
  const [creating, setCreating] = useState(false);
  const [workspaces, setWorkspaces] = useState<Workspace[]>([]);
  const box = useOutsideClose(open, setOpen);

  const reload = useCallback(() => {
    api.listWorkspaces().then(
      (list) => setWorkspaces(workspaceList(list)),
      () => setWorkspaces([]),
    );
  }, []);

  useEffect(reload, [reload]);
  useEffect(() => {
    if (open) reload();
  }, [open, reload]);

  const create = async () => {
    setCreating(true);
    try {
      const folder = await pickDirectory();
      if (!folder) return;
      const saved = (await api.saveWorkspace(newWorkspaceRecord(folder))) as Workspace | undefined;
      reload();
      if (saved?.id) {
        choose(saved.id);
        await syncWorkspace(saved, pageSyncPorts()).catch(() => undefined);
        reload();
      }
    } catch (error) {
      await dialogs.alert('创建工作区失败', errorText(error));
    } finally {
      setCreating(false);
    }
  };

  const active = workspaces.find((w) => w.id === workdir);
  const tooltip = active ? `${active.local_path || '未选本地目录'} → ${active.nas_path ?? ''}` : '设置 Agent 工作区';
  return (
    <div ref={box} className="relative">
      <button type="button" data-testid="workspace-trigger" title={tooltip} onClick={() => setOpen(!open)} className="flex items-center gap-1 rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-muted">
        <FolderSync className="h-3.5 w-3.5" />
        {active?.name || '点击设置工作目录'}
      </button>
      {open && (
        <div data-testid="workspace-menu" className="absolute bottom-full left-0 z-20 mb-1 w-80 rounded-lg border border-border bg-popover p-2 text-popover-foreground shadow-lg">
          <p className="px-2 pb-1 text-sm font-semibold">Agent 工作区</p>
          {workspaces.length === 0 ? (
            <p className="px-2 py-2 text-xs text-muted-foreground">选择一个 PC 本地目录后，系统会自动创建 NAS 工作区并开启双向同步。</p>
          ) : (
            <ul>
              {workspaces.map((w) => (
                <WorkspaceRow key={w.id} workspace={w} active={w.id === workdir} onChanged={reload} />
              ))}
            </ul>
          )}
          <button type="button" disabled={creating} onClick={() => void create()} className="mt-1 w-full rounded-md bg-primary px-2 py-1 text-xs text-primary-foreground disabled:opacity-60">
            {creating ? '创建中...' : '选择本地目录'}
          </button>
        </div>
      )}
    </div>
  );
}
