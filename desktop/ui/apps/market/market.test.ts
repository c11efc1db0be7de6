import { describe, expect, it } from 'vitest';
import { filterRows, joinRows, pageCount, rowActions, versionLabel } from './marketRows';
import { gridPageSize } from './pageSize';

describe('market grid page size', () => {
  it.each([
    [1280, 800, 4, 3],
    [1023, 800, 3, 3],
    [200, 100, 1, 1],
    [1304, 1218, 4, 5],
  ])('%s × %s → %s columns × %s rows', (width, height, columns, rows) => {
    expect(gridPageSize(width, height)).toEqual({ columns, rows, size: columns * rows });
  });
});

describe('market rows', () => {
  const items = [
    { identifier: 'notes', name: 'Notes', latest_version: '2.0.0' },
    { identifier: 'clock', name: 'Clock', latest_version: '' },
    { identifier: 'paint', name: 'Paint' },
  ];
  const installed = [
    { id: 'notes', latest_version: '1.0.0' },
    { id: 'clock', latest_version: '1.0.0' },
    { id: 'gone', name: 'Gone', latest_version: '0.9.0' },
  ];
  const rows = joinRows(items, installed);

  it.each([
    ['all', '', ['notes', 'clock', 'paint']],
    ['installed', '', ['notes', 'clock', 'gone']],
    ['notInstalled', '', ['paint']],
    ['installed', 'GO', ['gone']],
    ['all', 'pai', ['paint']],
  ] as const)('%s / "%s"', (filter, search, ids) => {
    expect(filterRows(rows, filter, search).map((row) => row.identifier)).toEqual(ids);
  });

  it('marks apps that left the market', () => {
    const gone = rows.find((row) => row.identifier === 'gone')!;
    expect(gone).toMatchObject({ isOffline: true, description: '该应用已下架，当前仍可使用。' });
    expect(versionLabel(gone)).toBe('v0.9.0');
  });

  it.each([
    ['notes', false, ['open', 'update', 'uninstall']],
    ['clock', false, ['open', 'uninstall']],
    ['paint', false, ['install']],
    ['gone', false, ['open', 'uninstall']],
    ['notes', true, ['retryUninstall']],
  ])('%s pending %s offers %j', (id, pending, actions) => {
    expect(rowActions(rows.find((row) => row.identifier === id)!, pending)).toEqual(actions);
  });

  it('counts at least one page', () => {
    expect(pageCount(0, 8)).toBe(1);
    expect(pageCount(17, 8)).toBe(3);
  });
});
