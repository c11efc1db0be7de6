// The shell's background round: every enabled workspace with a PC folder, one after another, at
// once and then every 15 s. A round never overlaps the previous one and stops between workspaces
// once the shell goes away.
import { useEffect } from 'react';
import { api } from '../../shell/api';
import { pageSyncPorts } from './pagePorts';
import { syncIfIdle, type SyncPorts, type Workspace } from './sync';

export const SYNC_INTERVAL_MS = 15_000;

export function workspaceList(value: unknown): Workspace[] {
  return Array.isArray(value) ? value.filter((w): w is Workspace => typeof w?.id === 'string' && w.id !== '') : [];
}

export interface RoundDeps {
  list(): Promise<unknown>;
  ports: SyncPorts;
  stopped(): boolean;
}

/** Reports a held-back deletion once per workspace until its state changes. */
export function createGuardLog(log: (text: string) => void) {
  const last = new Map<string, string>();
  return (id: string, reason: string | undefined) => {
    if ((last.get(id) ?? '') === (reason ?? '')) return;
    if (reason) last.set(id, reason);
    else last.delete(id);
    if (reason) log(`工作区 ${id} 已跳过删除：${reason}`);
  };
}

export async function syncRound(deps: RoundDeps, noteGuard: (id: string, reason: string | undefined) => void): Promise<void> {
  // outside the desktop every sync would only report that it skipped
  if (!deps.ports.desktop()) return;
  const workspaces = workspaceList(await deps.list().catch(() => []));
  for (const workspace of workspaces) {
    if (deps.stopped()) return;
    if (!workspace.enabled || !workspace.local_path) continue;
    const sync = syncIfIdle(workspace, deps.ports);
    if (!sync) continue;
    try {
      noteGuard(workspace.id, (await sync).skippedDeletes);
    } catch {
      // the next round tries again
    }
  }
}

export function useWorkspaceSyncRounds(): void {
  useEffect(() => {
    let stopped = false;
    let busy = false;
    const noteGuard = createGuardLog((text) => console.warn(text));
    const deps: RoundDeps = { list: () => api.listWorkspaces(), ports: pageSyncPorts(), stopped: () => stopped };
    const round = () => {
      if (busy || stopped) return;
      busy = true;
      void syncRound(deps, noteGuard).finally(() => (busy = false));
    };
    round();
    const timer = setInterval(round, SYNC_INTERVAL_MS);
    return () => {
      stopped = true;
      clearInterval(timer);
    };
  }, []);
}
