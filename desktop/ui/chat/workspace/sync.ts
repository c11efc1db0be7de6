// Runs a workspace sync against the two folders: the host's folder commands on the PC side and
// the device's workspace calls on the other. Calls run one after another (the first two scans
// together); any failure ends the sync with its error and leaves the snapshot as it was.
import { nextSnapshot, planSync, plannedPaths, withoutGit, type ScanEntry } from './syncPlan';

export interface Workspace {
  id: string;
  name?: string;
  local_path?: string;
  nas_path?: string;
  sync_mode?: string;
  delete_sync?: boolean;
  enabled?: boolean;
  git_enabled?: boolean;
}

export interface SyncPorts {
  desktop(): boolean;
  localScan(root: string): Promise<ScanEntry[]>;
  localRead(root: string, path: string): Promise<Uint8Array>;
  localWrite(root: string, path: string, bytes: Uint8Array): Promise<void>;
  localMkdir(root: string, path: string): Promise<void>;
  localDelete(root: string, path: string): Promise<void>;
  deviceScan(id: string): Promise<unknown>;
  deviceRead(id: string, path: string): Promise<unknown>;
  deviceWrite(id: string, path: string, dataB64: string): Promise<unknown>;
  deviceMkdir(id: string, path: string): Promise<unknown>;
  deviceDelete(id: string, path: string): Promise<unknown>;
  markSynced(id: string): Promise<unknown>;
  readSnapshot(id: string): string[];
  writeSnapshot(id: string, paths: string[]): void;
}

export const NOT_DESKTOP = '非桌面客户端，跳过本地目录同步';
export const NOT_READY = '工作区未启用或未选择本地目录';

export interface SyncOutcome {
  text: string;
  skippedDeletes?: string;
}

function scanList(value: unknown): ScanEntry[] {
  const list = Array.isArray(value) ? value : [];
  return list.filter((e): e is ScanEntry => typeof e?.path === 'string' && e.path !== '');
}

export function toBase64(bytes: Uint8Array): string {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

export function fromBase64(data: unknown): Uint8Array {
  if (typeof data !== 'string') throw new Error('设备返回的文件内容无效');
  return Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
}

async function scanBoth(workspace: Workspace, root: string, ports: SyncPorts): Promise<[ScanEntry[], ScanEntry[]]> {
  const [local, device] = await Promise.all([ports.localScan(root), ports.deviceScan(workspace.id)]);
  return [withoutGit(scanList(local)), withoutGit(scanList(device))];
}

async function runSync(workspace: Workspace, ports: SyncPorts): Promise<SyncOutcome> {
  if (!ports.desktop()) return { text: NOT_DESKTOP };
  const root = workspace.local_path;
  if (!workspace.enabled || !root) return { text: NOT_READY };
  const { id } = workspace;
  const [local, device] = await scanBoth(workspace, root, ports);
  const input = { local, device, snapshot: ports.readSnapshot(id), mode: workspace.sync_mode, deleteSync: !!workspace.delete_sync };
  const plan = planSync(input);
  for (const folder of plan.folders) {
    if (folder.on === 'device') await ports.deviceMkdir(id, folder.path);
    else await ports.localMkdir(root, folder.path);
  }
  const count = { uploaded: 0, downloaded: 0, deleted: 0 };
  for (const { path, action } of plan.files) {
    if (action === 'delete-device') await ports.deviceDelete(id, path);
    else if (action === 'delete-local') await ports.localDelete(root, path);
    else if (action === 'upload') await ports.deviceWrite(id, path, toBase64(await ports.localRead(root, path)));
    else await ports.localWrite(root, path, fromBase64(await ports.deviceRead(id, path)));
    if (action === 'upload') count.uploaded++;
    else if (action === 'download') count.downloaded++;
    else count.deleted++;
  }
  if (!plan.skippedDeletes) {
    const [localAfter, deviceAfter] = await scanBoth(workspace, root, ports);
    ports.writeSnapshot(id, nextSnapshot(localAfter, deviceAfter, plannedPaths(input)));
  }
  await ports.markSynced(id).catch(() => undefined);
  const text = `上传 ${count.uploaded}，下载 ${count.downloaded}，删除 ${count.deleted}`;
  return plan.skippedDeletes ? { text: `${text}；已跳过删除：${plan.skippedDeletes}`, skippedDeletes: plan.skippedDeletes } : { text };
}

const running = new Map<string, Promise<SyncOutcome>>();

/** A sync the user asked for: it waits for one of the same workspace that is running. */
export function syncWorkspace(workspace: Workspace, ports: SyncPorts): Promise<SyncOutcome> {
  const before = running.get(workspace.id)?.catch(() => undefined) ?? Promise.resolve();
  const current = before.then(() => runSync(workspace, ports));
  running.set(workspace.id, current);
  const release = () => {
    if (running.get(workspace.id) === current) running.delete(workspace.id);
  };
  current.then(release, release);
  return current;
}

/** A sync of the periodic round: none while another sync of that workspace runs. */
export function syncIfIdle(workspace: Workspace, ports: SyncPorts): Promise<SyncOutcome> | undefined {
  return running.has(workspace.id) ? undefined : syncWorkspace(workspace, ports);
}
