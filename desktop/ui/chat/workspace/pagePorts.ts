// The sync's ports in the page: the host's folder commands and the device's workspace calls.
import { api } from '../../shell/api';
import { isDesktop, localDelete, localMkdir, localRead, localScan, localWrite } from '../../shell/host';
import { pageStorage } from '../engine/storageSlot';
import type { SyncPorts } from './sync';
import { readSnapshot, writeSnapshot } from './snapshots';

export function pageSyncPorts(): SyncPorts {
  const storage = pageStorage();
  return {
    desktop: isDesktop,
    localScan,
    localRead,
    localWrite,
    localMkdir,
    localDelete,
    deviceScan: (id) => api.scanWorkspace(id),
    deviceRead: (id, path) => api.readWorkspaceFile(id, path),
    deviceWrite: (id, path, data) => api.writeWorkspaceFile(id, path, data),
    deviceMkdir: (id, path) => api.mkdirWorkspace(id, path),
    deviceDelete: (id, path) => api.deleteWorkspacePath(id, path),
    markSynced: (id) => api.markWorkspaceSynced(id),
    readSnapshot: (id) => readSnapshot(storage, id),
    writeSnapshot: (id, paths) => writeSnapshot(storage, id, paths),
  };
}
