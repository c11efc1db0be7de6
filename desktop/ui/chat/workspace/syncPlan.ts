// What one sync of a workspace does, decided from the two scans and the last snapshot alone.
// The snapshot tells a deletion from a new file: a path it lists that one side lacks was deleted there.

export interface ScanEntry {
  path: string;
  is_dir: boolean;
  size: number;
  mtime: number;
}

export type SyncMode = 'two-way' | 'upload' | 'download';

export type FileAction = 'delete-device' | 'delete-local' | 'upload' | 'download';

export interface PlanInput {
  local: ScanEntry[];
  device: ScanEntry[];
  snapshot: string[];
  mode: string | undefined;
  deleteSync: boolean;
}

export interface SyncPlan {
  /** Folders to create, parents first. */
  folders: { path: string; on: 'device' | 'local' }[];
  files: { path: string; action: FileAction }[];
  /** Why deletions were held back this time; the snapshot then stays as it was. */
  skippedDeletes?: string;
}

export const MTIME_TOLERANCE_MS = 1500;
export const MASS_DELETE_COUNT = 20;
export const MASS_DELETE_SHARE = 0.2;

/** `.git` folders and everything under them never travel and never enter the snapshot. */
export const isGitPath = (path: string) => path.split('/').includes('.git');

export function withoutGit(entries: ScanEntry[]): ScanEntry[] {
  return entries.filter((entry) => !isGitPath(entry.path));
}

const byCodeUnits = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

export function directions(mode: string | undefined): { up: boolean; down: boolean } {
  const chosen = mode || 'two-way';
  return { up: chosen === 'two-way' || chosen === 'upload', down: chosen === 'two-way' || chosen === 'download' };
}

const differs = (a: ScanEntry, b: ScanEntry) => a.size !== b.size || Math.abs(a.mtime - b.mtime) > MTIME_TOLERANCE_MS;

function fileAction(local: ScanEntry | undefined, device: ScanEntry | undefined, known: boolean, input: PlanInput): FileAction | undefined {
  const { up, down } = directions(input.mode);
  if (known && !local && device && input.deleteSync && up) return 'delete-device';
  if (known && local && !device && input.deleteSync && down) return 'delete-local';
  if (local && !device) return up ? 'upload' : undefined;
  if (device && !local) return down ? 'download' : undefined;
  if (local && device && differs(local, device)) {
    if (local.mtime >= device.mtime) return up ? 'upload' : undefined;
    return down ? 'download' : undefined;
  }
  return undefined;
}

function guardReason(input: PlanInput, localFiles: number, deviceFiles: number, deletions: number): string | undefined {
  if (input.snapshot.length > 0 && localFiles === 0) return '本地目录为空';
  if (input.snapshot.length > 0 && deviceFiles === 0) return '设备目录为空';
  if (deletions > MASS_DELETE_COUNT && deletions > input.snapshot.length * MASS_DELETE_SHARE) return `待删除的文件过多（${deletions} 个）`;
  return undefined;
}

export function planSync(input: PlanInput): SyncPlan {
  const local = new Map(withoutGit(input.local).map((e) => [e.path, e]));
  const device = new Map(withoutGit(input.device).map((e) => [e.path, e]));
  const snapshot = new Set(input.snapshot.filter((path) => !isGitPath(path)));
  const { up, down } = directions(input.mode);
  const isDir = (path: string) => !!(local.get(path)?.is_dir || device.get(path)?.is_dir);

  const folderPaths = [...new Set([...local.keys(), ...device.keys()])].filter(isDir);
  folderPaths.sort((a, b) => a.length - b.length || byCodeUnits(a, b));
  const folders = folderPaths.flatMap((path): SyncPlan['folders'] => {
    if (local.has(path) && !device.has(path) && up) return [{ path, on: 'device' }];
    if (device.has(path) && !local.has(path) && down) return [{ path, on: 'local' }];
    return [];
  });

  const paths = [...new Set([...local.keys(), ...device.keys(), ...snapshot])].filter((path) => !isDir(path)).sort(byCodeUnits);
  const decided = paths.map((path) => ({ path, action: fileAction(local.get(path), device.get(path), snapshot.has(path), input) }));
  const deletions = decided.filter((d) => d.action === 'delete-device' || d.action === 'delete-local').length;
  const countFiles = (side: Map<string, ScanEntry>) => [...side.values()].filter((e) => !e.is_dir).length;
  // a guard that would hold nothing back reports nothing
  const skippedDeletes = deletions > 0 ? guardReason(input, countFiles(local), countFiles(device), deletions) : undefined;

  const files = decided.flatMap(({ path, action }): SyncPlan['files'] => {
    if (!action) return [];
    if (skippedDeletes && (action === 'delete-device' || action === 'delete-local')) return [];
    return [{ path, action }];
  });
  return { folders, files, skippedDeletes };
}

/**
 * The snapshot after a completed sync: every file path on either side, sorted, once. A file that
 * appeared on one side while the sync ran was never copied: listing it would read as a deletion on
 * the other side next time, so it enters only once both sides have it.
 */
export function nextSnapshot(local: ScanEntry[], device: ScanEntry[], knownBefore: Iterable<string>): string[] {
  const files = (entries: ScanEntry[]) => new Set(withoutGit(entries).filter((e) => !e.is_dir).map((e) => e.path));
  const [onPc, onDevice] = [files(local), files(device)];
  const known = new Set(knownBefore);
  const kept = [...new Set([...onPc, ...onDevice])].filter((path) => (onPc.has(path) && onDevice.has(path)) || known.has(path));
  return kept.sort(byCodeUnits);
}

/** Every path a plan was made from: both scans and the snapshot. */
export const plannedPaths = (input: Pick<PlanInput, 'local' | 'device' | 'snapshot'>): Set<string> =>
  new Set([...input.local.map((e) => e.path), ...input.device.map((e) => e.path), ...input.snapshot]);
