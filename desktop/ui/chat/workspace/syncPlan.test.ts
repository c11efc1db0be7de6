import { describe, expect, it } from 'vitest';
import { nextSnapshot, planSync, type PlanInput, type ScanEntry } from './syncPlan';

const file = (path: string, size = 1, mtime = 10_000): ScanEntry => ({ path, is_dir: false, size, mtime });
const dir = (path: string): ScanEntry => ({ path, is_dir: true, size: 0, mtime: 0 });
const plan = (change: Partial<PlanInput>) => planSync({ local: [], device: [], snapshot: [], mode: 'two-way', deleteSync: true, ...change });
const actions = (change: Partial<PlanInput>) => plan(change).files.map((f) => `${f.action}:${f.path}`);

describe('workspace sync plan', () => {
  it.each([
    // mode, snapshot, local, device, delete_sync → action
    ['two-way', [], [file('a')], [], true, ['upload:a']],
    ['two-way', [], [], [file('a')], true, ['download:a']],
    ['download', [], [file('a')], [], true, []],
    ['upload', [], [], [file('a')], true, []],
    ['two-way', ['a', 'k'], [file('k')], [file('a'), file('k')], true, ['delete-device:a']],
    ['upload', ['a', 'k'], [file('k')], [file('a'), file('k')], true, ['delete-device:a']],
    ['download', ['a', 'k'], [file('k')], [file('a'), file('k')], true, ['download:a']],
    ['two-way', ['a', 'k'], [file('a'), file('k')], [file('k')], true, ['delete-local:a']],
    ['upload', ['a', 'k'], [file('a'), file('k')], [file('k')], true, ['upload:a']],
    ['two-way', ['a', 'k'], [file('k')], [file('a'), file('k')], false, ['download:a']],
    ['', [], [file('a')], [], true, ['upload:a']],
  ] as const)('%s snapshot=%j local=%j device=%j delete=%s', (mode, snapshot, local, device, deleteSync, expected) => {
    expect(actions({ mode, snapshot: [...snapshot], local: [...local], device: [...device], deleteSync })).toEqual(expected);
  });

  it.each([
    ['1 s later, same size: nothing', file('a', 5, 11_000), file('a', 5, 10_000), []],
    ['2 s later: upload', file('a', 5, 12_000), file('a', 5, 10_000), ['upload:a']],
    ['device 2 s later: download', file('a', 5, 10_000), file('a', 5, 12_000), ['download:a']],
    ['same time, other size: PC wins', file('a', 6, 10_000), file('a', 5, 10_000), ['upload:a']],
    ['exactly 1500 ms: nothing', file('a', 5, 11_500), file('a', 5, 10_000), []],
  ])('%s', (_, local, device, expected) => {
    expect(actions({ local: [local], device: [device], snapshot: ['a'] })).toEqual(expected);
  });

  it('creates folders parents first and never deletes them', () => {
    const result = plan({ local: [dir('a/b/c'), dir('a'), dir('a/b'), dir('z')], device: [dir('z'), dir('y')], snapshot: [] });
    expect(result.folders).toEqual([
      { path: 'a', on: 'device' },
      { path: 'y', on: 'local' },
      { path: 'a/b', on: 'device' },
      { path: 'a/b/c', on: 'device' },
    ]);
  });

  it('orders files by code units', () => {
    expect(actions({ local: [file('b'), file('a/x'), file('B'), file('a-'), file('é')] })).toEqual(['upload:B', 'upload:a-', 'upload:a/x', 'upload:b', 'upload:é']);
  });

  it('leaves .git out of transfers, deletions and the snapshot', () => {
    const local = [dir('.git'), file('.git/config'), file('sub/.git/HEAD'), file('a.txt')];
    expect(actions({ local, snapshot: ['.git/index'] })).toEqual(['upload:a.txt']);
    expect(actions({ device: [file('.git/config')], snapshot: ['.git/config'] })).toEqual([]);
    expect(plan({ local }).folders).toEqual([]);
    expect(nextSnapshot(local, [file('b'), file('a.txt'), dir('d')], ['b'])).toEqual(['a.txt', 'b']);
  });

  it('a file that appeared on one side during the sync stays out of the snapshot', () => {
    // in the snapshot it would read as deleted on the other side and be deleted at the next sync
    expect(nextSnapshot([file('a'), file('left')], [file('a'), file('late'), file('both')], ['a', 'left'])).toEqual(['a', 'left']);
    expect(nextSnapshot([file('both')], [file('both')], [])).toEqual(['both']);
  });

  const many = (n: number) => Array.from({ length: n }, (_, i) => `f${String(i).padStart(3, '0')}`);

  it.each([
    ['the device folder is empty', { local: [file('a')], device: [], snapshot: ['a'] }, '设备目录为空', ['a']],
    [
      'more than 20 files and more than 20 %',
      { local: [file('keep')], device: [file('keep'), ...many(21).map((p) => file(p))], snapshot: ['keep', ...many(21)] },
      '待删除的文件过多（21 个）',
      many(21),
    ],
  ])('holds deletions back when %s, copying nothing back', (_, change, reason, held) => {
    const result = plan({ ...change, local: [...change.local, file('new')] });
    expect(result.skippedDeletes).toBe(reason);
    const touched = result.files.map((f) => f.path);
    for (const path of held) expect(touched).not.toContain(path);
    expect(touched).toContain('new');
  });

  it('an empty PC folder holds every deletion back and copies nothing back', () => {
    const result = plan({ local: [], device: [file('a'), file('b')], snapshot: ['a', 'b'] });
    expect(result.skippedDeletes).toBe('本地目录为空');
    expect(result.files).toEqual([]);
  });

  it.each([
    ['21 of 200 files (10 %) go', 21, 200, false],
    ['20 of 50 files go', 20, 50, false],
    ['21 of 100 files (21 %) go', 21, 100, true],
  ])('%s', (_, deleted, total, guarded) => {
    const all = many(total);
    const kept = all.slice(deleted);
    const result = plan({ local: kept.map((p) => file(p)), device: all.map((p) => file(p)), snapshot: all });
    expect(!!result.skippedDeletes).toBe(guarded);
    expect(result.files.length).toBe(guarded ? 0 : deleted);
  });
});
