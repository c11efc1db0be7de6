import { describe, expect, it, vi } from 'vitest';
import { createGuardLog, syncRound } from './periodicSync';
import type { SyncPorts } from './sync';

function ports(scanned: string[], failing = ''): SyncPorts {
  const ok = async () => undefined;
  return {
    desktop: () => true,
    localScan: async (root) => {
      scanned.push(root);
      if (root === failing) throw new Error('扫描失败');
      return [];
    },
    localRead: async () => new Uint8Array(),
    localWrite: ok,
    localMkdir: ok,
    localDelete: ok,
    deviceScan: async () => [],
    deviceRead: async () => '',
    deviceWrite: ok,
    deviceMkdir: ok,
    deviceDelete: ok,
    markSynced: ok,
    readSnapshot: () => [],
    writeSnapshot: () => {},
  };
}

const list = [
  { id: 'a', enabled: true, local_path: '/a' },
  { id: 'off', enabled: false, local_path: '/off' },
  { id: 'nopath', enabled: true, local_path: '' },
  { id: 'b', enabled: true, local_path: '/b' },
  { id: 'c', enabled: true, local_path: '/c' },
];

describe('periodic sync round', () => {
  it('syncs enabled workspaces with a folder in order and goes on after a failure', async () => {
    const scanned: string[] = [];
    await syncRound({ list: async () => list, ports: ports(scanned, '/a'), stopped: () => false }, () => {});
    expect([...new Set(scanned)]).toEqual(['/a', '/b', '/c']);
  });

  it('stops between workspaces', async () => {
    const scanned: string[] = [];
    await syncRound({ list: async () => list, ports: ports(scanned), stopped: () => scanned.length >= 1 }, () => {});
    expect([...new Set(scanned)]).toEqual(['/a']);
  });

  it.each([[() => Promise.reject(new Error('x'))], [async () => ({ not: 'a list' })]])('a failing or odd list counts as empty', async (reply) => {
    const scanned: string[] = [];
    await syncRound({ list: reply, ports: ports(scanned), stopped: () => false }, () => {});
    expect(scanned).toEqual([]);
  });

  it('does nothing outside the desktop', async () => {
    const listing = vi.fn(async () => list);
    await syncRound({ list: listing, ports: { ...ports([]), desktop: () => false }, stopped: () => false }, () => {});
    expect(listing).not.toHaveBeenCalled();
  });

  it('logs a held-back deletion once per workspace and state', () => {
    const log = vi.fn();
    const note = createGuardLog(log);
    note('a', '本地目录为空');
    note('a', '本地目录为空');
    note('b', '本地目录为空');
    note('a', undefined);
    note('a', '本地目录为空');
    note('a', '设备目录为空');
    expect(log.mock.calls.map(([text]) => text)).toEqual([
      '工作区 a 已跳过删除：本地目录为空',
      '工作区 b 已跳过删除：本地目录为空',
      '工作区 a 已跳过删除：本地目录为空',
      '工作区 a 已跳过删除：设备目录为空',
    ]);
  });
});
