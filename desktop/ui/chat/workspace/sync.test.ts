import { describe, expect, it } from 'vitest';
import { NOT_DESKTOP, NOT_READY, syncIfIdle, syncWorkspace, toBase64, type SyncPorts, type Workspace } from './sync';
import type { ScanEntry } from './syncPlan';

type Folder = Map<string, { bytes: Uint8Array; mtime: number } | 'dir'>;

const scan = (folder: Folder): ScanEntry[] =>
  [...folder].map(([path, item]) => (item === 'dir' ? { path, is_dir: true, size: 0, mtime: 0 } : { path, is_dir: false, size: item.bytes.length, mtime: item.mtime }));

const bytes = (text: string) => new TextEncoder().encode(text);

/** Two in-memory folders behind the sync's ports; `failOn` makes one call fail. */
function world(local: Record<string, string>, device: Record<string, string>, snapshot: string[] = []) {
  const pc: Folder = new Map(Object.entries(local).map(([p, t]) => [p, t === '/' ? 'dir' : { bytes: bytes(t), mtime: 1000 }]));
  const nas: Folder = new Map(Object.entries(device).map(([p, t]) => [p, t === '/' ? 'dir' : { bytes: bytes(t), mtime: 1000 }]));
  const snapshots: Record<string, string[]> = { w: snapshot };
  const calls: string[] = [];
  let failOn = '';
  let gate: Promise<void> | undefined;
  const note = async (call: string) => {
    calls.push(call);
    if (call.startsWith('localScan') && gate) await gate;
    if (failOn && call.startsWith(failOn)) throw new Error(`${failOn} 失败`);
  };
  const ports: SyncPorts = {
    desktop: () => true,
    localScan: async () => (await note('localScan'), scan(pc)),
    localRead: async (_, p) => (await note(`localRead ${p}`), (pc.get(p) as { bytes: Uint8Array }).bytes),
    localWrite: async (_, p, b) => void (await note(`localWrite ${p}`), pc.set(p, { bytes: b, mtime: 1000 })),
    localMkdir: async (_, p) => void (await note(`localMkdir ${p}`), pc.set(p, 'dir')),
    localDelete: async (_, p) => void (await note(`localDelete ${p}`), pc.delete(p)),
    deviceScan: async () => (await note('deviceScan'), scan(nas)),
    deviceRead: async (_, p) => (await note(`deviceRead ${p}`), toBase64((nas.get(p) as { bytes: Uint8Array }).bytes)),
    deviceWrite: async (_, p, b64) => void (await note(`deviceWrite ${p}`), nas.set(p, { bytes: Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)), mtime: 1000 })),
    deviceMkdir: async (_, p) => void (await note(`deviceMkdir ${p}`), nas.set(p, 'dir')),
    deviceDelete: async (_, p) => void (await note(`deviceDelete ${p}`), nas.delete(p)),
    markSynced: async () => void (await note('synced')),
    readSnapshot: (id) => snapshots[id] ?? [],
    writeSnapshot: (id, paths) => void (snapshots[id] = paths),
  };
  return {
    pc,
    nas,
    snapshots,
    calls,
    ports,
    fail: (call: string) => void (failOn = call),
    hold: () => {
      let open = () => {};
      gate = new Promise((resolve) => (open = resolve));
      return () => {
        gate = undefined;
        open();
      };
    },
  };
}

const ws: Workspace = { id: 'w', name: '素材', local_path: '/home/u/素材', enabled: true, delete_sync: true, sync_mode: 'two-way' };
const text = (folder: Folder, path: string) => new TextDecoder().decode((folder.get(path) as { bytes: Uint8Array }).bytes);

describe('workspace sync', () => {
  it('copies both ways, keeps .git home and stores the snapshot', async () => {
    const w = world({ 'a.txt': 'A', '.git': '/', '.git/config': 'x', docs: '/', 'docs/n.md': 'N' }, { 'b.txt': 'B' });
    expect((await syncWorkspace(ws, w.ports)).text).toBe('上传 2，下载 1，删除 0');
    expect(text(w.nas, 'a.txt')).toBe('A');
    expect(text(w.nas, 'docs/n.md')).toBe('N');
    expect(text(w.pc, 'b.txt')).toBe('B');
    expect(w.nas.has('.git/config')).toBe(false);
    expect(w.nas.has('.git')).toBe(false);
    expect(w.snapshots.w).toEqual(['a.txt', 'b.txt', 'docs/n.md']);
    expect(w.calls.indexOf('deviceMkdir docs')).toBeLessThan(w.calls.indexOf('deviceWrite docs/n.md'));
  });

  it('a deletion on the PC reaches the device at the next sync', async () => {
    const w = world({ keep: 'k' }, { keep: 'k', gone: 'g' }, ['gone', 'keep']);
    expect((await syncWorkspace(ws, w.ports)).text).toBe('上传 0，下载 0，删除 1');
    expect(w.nas.has('gone')).toBe(false);
    expect(w.snapshots.w).toEqual(['keep']);
  });

  it('an empty PC folder deletes nothing, reports why and keeps the snapshot', async () => {
    const w = world({}, { a: '1', b: '2' }, ['a', 'b']);
    const outcome = await syncWorkspace(ws, w.ports);
    expect(outcome.text).toBe('上传 0，下载 0，删除 0；已跳过删除：本地目录为空');
    expect([...w.nas.keys()]).toEqual(['a', 'b']);
    expect(w.pc.size).toBe(0);
    expect(w.snapshots.w).toEqual(['a', 'b']);
  });

  it('a failing call ends the sync with its error and leaves the snapshot', async () => {
    const w = world({ a: '1', b: '2' }, {}, []);
    w.fail('deviceWrite b');
    await expect(syncWorkspace(ws, w.ports)).rejects.toThrow('deviceWrite b 失败');
    expect(w.nas.has('a')).toBe(true);
    expect(w.snapshots.w).toEqual([]);
    expect(w.calls).not.toContain('synced');
  });

  it.each([
    [{ ...ws, enabled: false }, NOT_READY],
    [{ ...ws, local_path: '' }, NOT_READY],
  ])('refuses a workspace that cannot sync: %j', async (workspace, reply) => {
    expect((await syncWorkspace(workspace, world({}, {}).ports)).text).toBe(reply);
  });

  it('skips in a plain browser without touching anything', async () => {
    const w = world({ a: '1' }, {});
    expect((await syncWorkspace(ws, { ...w.ports, desktop: () => false })).text).toBe(NOT_DESKTOP);
    expect(w.calls).toEqual([]);
  });

  it('never runs two syncs of one workspace at once', async () => {
    const w = world({ a: '1' }, {});
    const release = w.hold();
    const periodic = syncIfIdle(ws, w.ports)!;
    expect(syncIfIdle(ws, w.ports)).toBeUndefined();
    const manual = syncWorkspace(ws, w.ports);
    await Promise.resolve();
    expect(w.calls.filter((c) => c === 'localScan')).toEqual(['localScan']);
    release();
    expect((await periodic).text).toBe('上传 1，下载 0，删除 0');
    expect((await manual).text).toBe('上传 0，下载 0，删除 0');
    const firstEnd = w.calls.indexOf('synced');
    expect(w.calls.indexOf('localScan', firstEnd)).toBeGreaterThan(firstEnd);
    expect(syncIfIdle(ws, w.ports)).toBeDefined();
  });
});
