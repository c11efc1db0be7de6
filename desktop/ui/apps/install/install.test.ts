import { describe, expect, it } from 'vitest';
import { ApiError } from '../../shell/api';
import { fillEntryPlaceholder } from '../entryPath';
import { marketInstallSpec, NO_PACKAGE_TEXT } from './marketInstallSpec';
import { keepsPendingAfterFailure, PENDING_UNINSTALL_KEY, PendingUninstallStore, uninstallScope } from './pendingUninstall';

const versions = [
  { version: '1.0.0', package_url: 'https://pkg/old.tgz', sha256: 'a' },
  { version: '1.1.0', arch: 'arm64', package_url: 'https://pkg/arm.tgz', sha256: 'b', sig: 's' },
  { version: '1.1.0', package_url: 'https://pkg/any.tgz', sha256: 'c' },
  { version: '1.1.0', sha256: 'no-url' },
];

describe('marketInstallSpec', () => {
  it('builds the request of the latest version', () => {
    const spec = marketInstallSpec({
      identifier: 'note box',
      name: 'Notes',
      icon: '',
      platform: 'test',
      payload: JSON.stringify({ versions, entry: '/app/%3cIdentifier%3E/index.html', scopes: ['kv'] }),
    });
    expect(spec).toEqual({
      app_id: 'note box',
      slug: 'note box',
      name: 'Notes',
      platform: 'test',
      version: '1.1.0',
      manifest: {
        entry_url: '/app/note%20box/index.html',
        icon: '',
        platform: 'test',
        capabilities: [],
        scopes: ['kv'],
        message_bus: undefined,
        account_optional: undefined,
      },
      packages: [
        { arch: 'arm64', package_url: 'https://pkg/arm.tgz', sha256: 'b', sig: 's' },
        { arch: 'any', package_url: 'https://pkg/any.tgz', sha256: 'c', sig: '' },
      ],
    });
  });

  it.each([
    ['explicit latest version', { latest_version: '1.0.0', payload: { versions } }, 1],
    ['capabilities only', { payload: '{"capabilities":["x"]}' }, 0],
  ])('%s', (_name, item, count) => {
    expect((marketInstallSpec({ identifier: 'x', ...item }).packages as unknown[]).length).toBe(count);
  });

  it.each([
    ['unparsable payload', { payload: '{' }],
    ['version without package', { latest_version: '2.0.0', payload: { versions, capabilities: [] } }],
  ])('refuses %s', (_name, item) => {
    expect(() => marketInstallSpec({ identifier: 'x', ...item })).toThrow(NO_PACKAGE_TEXT);
  });

  it.each([
    ['/app/<identifier>', '/app/a%2Fb'],
    ['/app/<IDENTIFIER>/x', '/app/a%2Fb/x'],
    ['/app/<identifier>x', '/app/<identifier>x'],
    ['/apps/<identifier>/', '/apps/<identifier>/'],
  ])('entry %s → %s', (entry, expected) => {
    expect(fillEntryPlaceholder(entry, 'a/b')).toBe(expected);
  });
});

function memoryStorage(initial?: string) {
  const data = new Map<string, string>(initial === undefined ? [] : [[PENDING_UNINSTALL_KEY, initial]]);
  return { getItem: (key: string) => data.get(key) ?? null, setItem: (key: string, value: string) => void data.set(key, value), data };
}

describe('PendingUninstallStore', () => {
  it('keeps sorted unique ids per device and user and drops empty scopes', () => {
    const storage = memoryStorage();
    const scope = uninstallScope(' dev-1 ', 7);
    const store = new PendingUninstallStore(storage, scope);
    store.add('b');
    store.add('a');
    store.add('b');
    expect(store.list()).toEqual(['a', 'b']);
    expect(new PendingUninstallStore(storage, uninstallScope('dev-1', '8')).list()).toEqual([]);
    store.remove('a');
    store.remove('b');
    expect(JSON.parse(storage.data.get(PENDING_UNINSTALL_KEY)!)).toEqual({});
  });

  it.each([
    ['unreadable', '{oops', []],
    ['not an object', '[1]', []],
    ['junk entries', JSON.stringify({ '["d","1"]': ['z', 3, '', 'z', 'a'] }), ['a', 'z']],
  ])('reads %s storage safely', (_name, text, expected) => {
    expect(new PendingUninstallStore(memoryStorage(text), '["d","1"]').list()).toEqual(expected);
  });

  it('stores nothing without a device or a user', () => {
    const storage = memoryStorage();
    for (const scope of [uninstallScope('', 1), uninstallScope('dev', undefined)]) {
      new PendingUninstallStore(storage, scope).add('a');
    }
    expect(storage.data.size).toBe(0);
  });

  it.each([
    [false, 409, false],
    [false, 400, false],
    [false, 500, true],
    [true, 409, true],
  ])('pending before %s, status %s → keeps mark %s', (wasPending, status, keeps) => {
    expect(keepsPendingAfterFailure(wasPending, status)).toBe(keeps);
  });
});

describe('permanent uninstall guard', () => {
  async function run(replies: Array<unknown>, confirmations: boolean[] = [true, true]) {
    const { UninstallGuard } = await import('./uninstallGuard');
    const store = new PendingUninstallStore(memoryStorage(), '["d","1"]');
    const failures: string[] = [];
    let settle: () => void = () => {};
    const guard = new UninstallGuard(store, {
      confirm: async () => confirmations.shift() ?? false,
      uninstall: async () => {
        const reply = replies.shift();
        if (reply instanceof Error) throw reply;
      },
      failed: (error) => void failures.push((error as Error).message),
      settled: () => settle(),
    });
    const attempt = async () => {
      const done = new Promise<void>((resolve) => (settle = resolve));
      const answer = await guard.confirm('app');
      if (answer === 'submitted') await done;
      return answer;
    };
    return { store, failures, guard, attempt };
  }

  it('a refused first attempt clears the mark, a failed retry keeps it', async () => {
    const { store, failures, attempt } = await run([new ApiError(500, 'busy'), new ApiError(409, 'conflict')]);
    expect(await attempt()).toBe('submitted');
    expect(store.has('app')).toBe(true);
    expect(await attempt()).toBe('submitted');
    expect(store.has('app')).toBe(true);
    expect(failures).toEqual(['500 busy', '409 conflict']);
    const first = await run([new ApiError(409, 'conflict')]);
    await first.attempt();
    expect(first.store.has('app')).toBe(false);
  });

  it('answers busy while a confirmation is open and clears on cancel', async () => {
    const { guard } = await run([], [false]);
    const open = guard.confirm('app');
    expect(await guard.confirm('other')).toBe('busy');
    expect(await open).toBe('cancelled');
    expect(await guard.confirm('other')).toBe('cancelled');
  });

  it('forgets the mark after success', async () => {
    const { store, attempt } = await run([undefined]);
    await attempt();
    expect(store.list()).toEqual([]);
  });
});
