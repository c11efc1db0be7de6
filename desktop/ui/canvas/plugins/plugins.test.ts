import { describe, expect, it } from 'vitest';
import { checkManifest, MISSING_ID_OR_NODES, NOT_AN_OBJECT, type PluginNodeDefinition } from './pluginModule';
import { DIGEST_FAILED, isApproved, pluginDigest, readRecords, startupRecords, upsertRecord, type PluginRecord } from './pluginRecords';
import { fromFrame, iconOf, readHostMessage } from './protocol';
import { ActivePlugins, StoppedError } from './activation';
import { fetchPluginText, fetchRegistry, installPlugin, setPluginEnabled, uninstallPlugin, type Approval, type InstallDeps } from './install';
import type { CanvasNode } from '../documents/types';
import { applyBodyCall } from './bodyCalls';
import { discoverLocalPlugins } from './localIndex';
import { approvalMessage } from './pageActions';
import { localRecords, officialRows, pluginMenuTypes, thirdPartyRecords, visibleTabs } from './pluginRows';
import { startPlugins } from './startup';
import { checkPluginAddress, compareVersions, freshUrl, isNewer, parseRegistry, registryUrl, versionStep } from './registry';

describe('plug-in manifests', () => {
  const nodes = [{ type: 'panorama' }];
  it('keeps a manifest with an id and typed nodes', () => expect(checkManifest({ id: 'p', nodes }).id).toBe('p'));

  it.each([
    [null, NOT_AN_OBJECT],
    ['text', NOT_AN_OBJECT],
    [[], NOT_AN_OBJECT],
    [{ nodes }, MISSING_ID_OR_NODES],
    [{ id: 'p', nodes: [] }, MISSING_ID_OR_NODES],
    [{ id: 'p' }, MISSING_ID_OR_NODES],
    [{ id: 'p', nodes: [{ type: '' }] }, MISSING_ID_OR_NODES],
  ])('refuses %j', (manifest, message) => expect(() => checkManifest(manifest)).toThrow(message));
});

describe('registry', () => {
  it('resolves a relative entry against the document and keeps absolute urls', () => {
    const doc = { plugins: [{ id: 'a', entry: 'mods/a.js' }, { id: 'b', url: 'https://cdn.test/b.js', entry: 'x.js', version: '1.2.0' }, { id: 'c' }, { url: 'https://x/y.js' }, 'junk'] };
    expect(parseRegistry(doc, 'http://127.0.0.1:9/reg/official-plugins.json').map((e) => [e.id, e.url, e.version])).toEqual([
      ['a', 'http://127.0.0.1:9/reg/mods/a.js', '0.0.0'],
      ['b', 'https://cdn.test/b.js', '1.2.0'],
    ]);
    expect(parseRegistry({}, 'http://x/')).toEqual([]);
    expect(registryUrl('http://127.0.0.1:9/reg')).toBe('http://127.0.0.1:9/reg/official-plugins.json');
  });

  it.each([
    ['1.2.0', '1.10.0', -1],
    ['2.0', '1.9.9', 1],
    ['1.0.0', '1', 0],
    ['1.x.3', '1.0.3', 0],
  ])('compares %s with %s', (a, b, order) => expect(compareVersions(a, b)).toBe(order));

  it('marks newer versions and asks fresh copies', () => {
    expect(isNewer('1.0.1', '1.0.0')).toBe(true);
    expect(versionStep('1.0.0', '1.1.0')).toBe('1.0.0 → 1.1.0');
    expect(freshUrl('http://x/a.js', 5)).toBe('http://x/a.js?t=5');
    expect(freshUrl('http://x/a.js?v=1', 5)).toBe('http://x/a.js?v=1&t=5');
  });

  it.each([
    ['https://cdn.test/p.js', { ok: true, unencrypted: false }],
    ['http://127.0.0.1:8080/p.js', { ok: true, unencrypted: false }],
    ['http://localhost/p.js', { ok: true, unencrypted: false }],
    ['http://10.0.0.8/p.js', { ok: true, unencrypted: true }],
    ['data:text/javascript,export default 1', { ok: false, message: '插件地址只能是 http 或 https' }],
    ['javascript:alert(1)', { ok: false, message: '插件地址只能是 http 或 https' }],
    ['not a url', { ok: false, message: '插件地址无效' }],
  ])('address %s', (address, check) => expect(checkPluginAddress(address)).toEqual(check));
});

const record = (over: Partial<PluginRecord>): PluginRecord => ({
  id: 'p', name: 'P', version: '1.0.0', description: '', url: 'https://x/p.js', source: 'export default 1', enabled: true,
  official: false, local: false, installedAt: '2026-01-01T00:00:00Z', approvedDigest: '', ...over,
});

describe('approval and records', () => {
  it('hashes the exact text and fails closed only when hashing fails', () => {
    expect(pluginDigest('abc')).toBe('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
    expect(() => pluginDigest('abc', () => { throw new Error('no'); })).toThrow(DIGEST_FAILED);
  });

  it('loads at start-up only enabled, stored texts that match their approval', () => {
    const good = record({ id: 'good', approvedDigest: pluginDigest('export default 1') });
    const altered = record({ id: 'altered', source: 'export default 2', approvedDigest: pluginDigest('export default 1') });
    const unapproved = record({ id: 'new' });
    const disabled = record({ id: 'off', enabled: false, approvedDigest: pluginDigest('export default 1') });
    expect(startupRecords([good, altered, unapproved, disabled]).map((r) => r.id)).toEqual(['good']);
    expect(isApproved({ approvedDigest: '' }, '')).toBe(false);
  });

  it('replaces in place keeping the install time, and puts new ones first', () => {
    const list = [record({ id: 'a' }), record({ id: 'b' })];
    const updated = upsertRecord(list, record({ id: 'b', version: '2.0.0', installedAt: 'later' }));
    expect(updated.map((r) => [r.id, r.version, r.installedAt])).toEqual([['a', '1.0.0', '2026-01-01T00:00:00Z'], ['b', '2.0.0', '2026-01-01T00:00:00Z']]);
    expect(upsertRecord(list, record({ id: 'c' })).map((r) => r.id)).toEqual(['c', 'a', 'b']);
  });

  it('reads a stored list defensively', () => {
    expect(readRecords(JSON.stringify([{ id: 'x', enabled: 'yes' }, { name: 'no id' }]))).toEqual([record({ id: 'x', name: 'x', version: '0.0.0', url: '', source: '', enabled: false, installedAt: '' })]);
    expect(readRecords('not json')).toEqual([]);
  });
});

describe('frame messages', () => {
  it.each([
    [{ type: 'ready' }, { type: 'ready' }],
    [{ type: 'loaded', manifest: { id: 'p', nodes: [{ type: 'pano' }] } }, { type: 'loaded', manifest: { id: 'p', nodes: [{ type: 'pano' }] } }],
    [{ type: 'loaded', manifest: { id: 'p', nodes: [{}] } }, null],
    [{ type: 'call', id: '1', method: 'ai.generateImage', args: ['猫'] }, { type: 'call', id: '1', method: 'ai.generateImage', args: ['猫'] }],
    [{ type: 'call', id: '1', method: 'ai.apiKey', args: [] }, null],
    [{ type: 'call', id: '1', method: 'updateMetadata', args: 'x' }, null],
    [{ type: 'size', height: -1 }, null],
    [{ type: 'derived', id: 'n', keepAspectRatio: 'yes', toolbar: [{ id: 't' }, { label: 'no id' }] }, { type: 'derived', id: 'n', resource: undefined, keepAspectRatio: false, forceInteractive: false, toolbar: [{ id: 't' }] }],
    [{ type: 'unknown' }, null],
    ['ready', null],
  ])('reads %j', (data, message) => expect(readHostMessage(data)).toEqual(message));

  it('accepts only the frame it made', () => {
    const frame = {} as Window;
    expect(fromFrame({ source: frame }, frame)).toBe(true);
    expect(fromFrame({ source: {} as Window }, frame)).toBe(false);
    expect(fromFrame({ source: null }, null)).toBe(false);
  });

  it.each([
    ['🌐', { text: '🌐' }],
    ['https://x/i.png', { image: 'https://x/i.png' }],
    ['<img src=x onerror=alert(1)>', null],
    ['javascript:alert(1)', null],
    [{ $$typeof: 'element' }, null],
  ])('icon %j', (icon, shown) => expect(iconOf(icon)).toEqual(shown));
});

describe('plug-in start-up, activation and install', () => {
  const source = (id: string, version = '1.0.0') => `export default { id: '${id}', version: '${version}', nodes: [{ type: '${id}-node' }] }`;
  const stored = (id: string, extra: Partial<PluginRecord> = {}) => record({ id, source: source(id), approvedDigest: pluginDigest(extra.source ?? source(id)), ...extra });
  const field = (text: string, name: string) => new RegExp(`${name}: '([^']+)'`).exec(text)?.[1] ?? '';

  /** Hosts read id and version from the text; `nodes` overrides a plug-in's types; a pending start waits on `gate`. */
  function fakes(nodes: Record<string, PluginNodeDefinition[]> = {}) {
    const owners = new Map<string, string>([['image', 'builtin']]);
    const bodies = new Map<string, readonly string[]>();
    const log: string[] = [];
    const disposed: string[] = [];
    let gate: Promise<void> = Promise.resolve();
    const plugins = new ActivePlugins({
      start: async ({ source: text }) => {
        await gate;
        const id = field(text, 'id');
        if (!id) throw new Error('插件未导出有效对象');
        return { manifest: { id, version: field(text, 'version'), nodes: nodes[id] ?? [{ type: `${id}-node` }] }, session: { port: new MessageChannel().port1, dispose: () => disposed.push(`${id}@${field(text, 'version')}`) } };
      },
      register: (definition, owner) => owners.set(definition.type, `${owner}:${definition.title}`.replace(`:${definition.type}`, '')),
      unregister: (type) => owners.delete(type),
      setBodies: (id, types) => bodies.set(id, types),
      ownerOf: (type) => owners.get(type)?.split(':')[0],
      log: (message) => log.push(message),
    });
    return { plugins, owners, bodies, log, disposed, hold: (until: Promise<void>) => (gate = until) };
  }

  it('starts only enabled plug-ins whose text is approved, keeps going past a failure, and never takes a known type', async () => {
    const { plugins, owners, log } = fakes({ greedy: [{ type: 'image' }, { type: 'greedy-node', title: '全景' }] });
    const list = [stored('ok'), stored('off', { enabled: false }), stored('altered', { source: `${source('altered')};fetch('x')`, approvedDigest: pluginDigest(source('altered')) }), stored('broken', { source: 'broken' }), stored('greedy'), stored('renamed', { source: source('other') })];
    const access = { read: async () => list, write: async () => {}, discover: async (l: PluginRecord[]) => ({ list: l, fresh: new Set<string>() }) };
    expect(await startPlugins(plugins, access, (m) => log.push(m))).toEqual(['ok', 'greedy']);
    expect(Object.fromEntries(owners)).toEqual({ image: 'builtin', 'ok-node': 'ok', 'greedy-node': 'greedy:全景' });
    expect(log).toEqual(['plug-in greedy left out node type image, already taken', '[plugin] 加载失败: broken', '[plugin] 加载失败: renamed']);
  });

  it('replaces a running version only once the new text loaded, and deactivating removes its types', async () => {
    const { plugins, owners, bodies, disposed } = fakes({ p: [{ type: 'p-node', has: { Content: true } }, { type: 'p-plain' }] });
    await plugins.activate(stored('p'));
    expect(bodies.get('p')).toEqual(['p-node']);
    await expect(plugins.activate({ source: 'broken', approvedDigest: '' })).rejects.toThrow('插件未导出有效对象');
    expect([plugins.isActive('p'), owners.get('p-node'), disposed]).toEqual([true, 'p', []]);
    await plugins.activate({ source: source('p', '2.0.0'), approvedDigest: '' });
    expect(disposed).toEqual(['p@1.0.0']);
    plugins.deactivate('p');
    expect([plugins.isActive('p'), owners.has('p-node'), bodies.get('p'), disposed]).toEqual([false, false, [], ['p@1.0.0', 'p@2.0.0']]);
  });

  it('a start still under way when everything stops never comes alive', async () => {
    const { plugins, owners, disposed, hold } = fakes();
    await plugins.activate(stored('old'));
    let release!: () => void;
    hold(new Promise<void>((resolve) => (release = resolve)));
    const late = plugins.activate(stored('late'));
    plugins.stopAll();
    release();
    await expect(late).rejects.toBeInstanceOf(StoppedError);
    expect([plugins.isActive('old'), plugins.isActive('late'), owners.has('old-node'), owners.has('late-node')]).toEqual([false, false, false, false]);
    expect(disposed.sort()).toEqual(['late@1.0.0', 'old@1.0.0']);
  });

  /** An install world: texts by address, the stored list, and the approvals asked. */
  function installWorld(texts: Record<string, string>, answer = true) {
    const { plugins } = fakes();
    let list: PluginRecord[] = [];
    const asked: Approval[] = [];
    const fetched: string[] = [];
    const deps: InstallDeps = {
      fetchText: async (url) => {
        fetched.push(url);
        const text = texts[url.replace(/[?&]t=\d+$/, '')];
        if (text === undefined) throw new Error('下载失败 (HTTP 404)');
        return text;
      },
      approve: async (approval) => (asked.push(approval), answer),
      activate: (text, id) => plugins.activate(text, id),
      deactivate: (id) => plugins.deactivate(id),
      readList: async () => list,
      writeList: async (next) => void (list = [...next]),
      now: () => Date.UTC(2026, 0, 5),
    };
    return { deps, plugins, asked, fetched, list: () => list, setList: (next: PluginRecord[]) => (list = next) };
  }

  it('installs after approving the exact digest, marks plain http off this machine, and replaces by id in place', async () => {
    const world = installWorld({ 'http://10.0.0.8/p.js': source('p'), 'https://cdn.test/p.js': source('p', '2.0.0') });
    world.setList([stored('other')]);
    const first = await installPlugin({ url: 'http://10.0.0.8/p.js' }, world.deps);
    expect(world.asked).toEqual([{ url: 'http://10.0.0.8/p.js', digest: pluginDigest(source('p')), unencrypted: true }]);
    expect([first?.id, first?.version, first?.approvedDigest, first?.enabled, world.plugins.isActive('p')]).toEqual(['p', '1.0.0', pluginDigest(source('p')), true, true]);
    await installPlugin({ url: 'https://cdn.test/p.js', official: true, fresh: true }, world.deps);
    expect(world.fetched[1]).toBe(`https://cdn.test/p.js?t=${Date.UTC(2026, 0, 5)}`);
    expect(world.list().map((r) => [r.id, r.version, r.official])).toEqual([['p', '2.0.0', true], ['other', '1.0.0', false]]);
  });

  it('declining, a refused scheme or a failing download leave everything as it was', async () => {
    const world = installWorld({ 'https://cdn.test/p.js': source('p') }, false);
    expect(await installPlugin({ url: 'https://cdn.test/p.js' }, world.deps)).toBeNull();
    await expect(installPlugin({ url: 'data:text/javascript,export default 1' }, world.deps)).rejects.toThrow('插件地址只能是 http 或 https');
    await expect(installPlugin({ url: 'https://cdn.test/missing.js' }, world.deps)).rejects.toThrow('下载失败 (HTTP 404)');
    expect([world.list(), world.plugins.isActive('p'), world.fetched]).toEqual([[], false, ['https://cdn.test/p.js', 'https://cdn.test/missing.js']]);
  });

  it('switching off stops the plug-in; switching on runs the approved text without asking, and asks again for a changed local text', async () => {
    const world = installWorld({ 'http://127.0.0.1:9/local.js': source('loc', '2.0.0') });
    const remote = stored('p');
    // discovered: known by its address until its text first runs
    const local = stored('loc', { id: 'http://127.0.0.1:9/local.js', local: true, url: 'http://127.0.0.1:9/local.js', enabled: false });
    world.setList([remote, local]);
    await world.plugins.activate(remote, 'p');
    await setPluginEnabled(remote, false, world.deps);
    expect([world.plugins.isActive('p'), world.list()[0]!.enabled]).toEqual([false, false]);
    await setPluginEnabled(remote, true, world.deps);
    expect([world.plugins.isActive('p'), world.list()[0]!.enabled, world.asked]).toEqual([true, true, []]);
    await setPluginEnabled(local, true, world.deps);
    expect(world.asked.map((a) => a.digest)).toEqual([pluginDigest(source('loc', '2.0.0'))]);
    expect([world.plugins.isActive('loc'), world.list()[1]!.id, world.list()[1]!.version, world.list()[1]!.approvedDigest]).toEqual([true, 'loc', '2.0.0', pluginDigest(source('loc', '2.0.0'))]);
    await uninstallPlugin('loc', world.deps);
    expect([world.plugins.isActive('loc'), world.list().map((r) => r.id)]).toEqual([false, ['p']]);
  });

  it('reads the registry with a json accept header and reports its failure status', async () => {
    const seen: Array<[string, unknown]> = [];
    const answer = (status: number, body: unknown) => (async (url: string, init?: RequestInit) => (seen.push([url, init?.headers]), new Response(JSON.stringify(body), { status }))) as typeof fetch;
    expect((await fetchRegistry('http://127.0.0.1:9/reg', answer(200, { plugins: [{ id: 'a', entry: './a.js' }] })))[0]!.url).toBe('http://127.0.0.1:9/reg/a.js');
    expect(seen[0]).toEqual(['http://127.0.0.1:9/reg/official-plugins.json', { accept: 'application/json' }]);
    await expect(fetchRegistry('http://127.0.0.1:9/reg', answer(503, {}))).rejects.toThrow('获取官方插件列表失败 (HTTP 503)');
    await expect(fetchPluginText('http://127.0.0.1:9/x.js', answer(404, ''))).rejects.toThrow('下载失败 (HTTP 404)');
  });
});

describe('plug-in dialog rows', () => {
  const list = [record({ id: 'o', official: true, version: '1.0.0' }), record({ id: 'l', local: true }), record({ id: 't' })];
  const entry = (id: string, version: string) => ({ id, name: id, version, description: '', icon: '', url: `https://x/${id}.js` });

  it('shows the local tab only with local plug-ins and sorts records into tabs', () => {
    expect(visibleTabs(list)).toEqual(['official', 'local', 'third']);
    expect(visibleTabs([list[0]!, list[2]!])).toEqual(['official', 'third']);
    expect([localRecords(list).map((r) => r.id), thirdPartyRecords(list).map((r) => r.id)]).toEqual([['l'], ['t']]);
  });

  it('marks registry entries installed and newer', () => {
    expect(officialRows([entry('o', '1.1.0'), entry('n', '1.0.0'), entry('t', '0.9.0')], list).map((r) => [r.entry.id, r.installed?.id, r.newer])).toEqual([
      ['o', 'o', true],
      ['n', undefined, false],
      ['t', 't', false],
    ]);
  });

  it('the approval names the address, marks plain http and shows the digest', () => {
    expect(approvalMessage({ url: 'http://10.0.0.8/p.js', digest: 'ab12', unencrypted: true })).toBe('http://10.0.0.8/p.js\n\n未加密\n\nSHA-256\nab12');
    expect(approvalMessage({ url: 'https://x/p.js', digest: 'ab12', unencrypted: false })).toBe('https://x/p.js\n\nSHA-256\nab12');
  });
});

describe('扩展节点', () => {
  it('offers plug-in types that ask to be created, never built-in ones', () => {
    const type = (name: string, inCreateMenus = true) => ({ type: name, title: name, width: 1, height: 1, metadata: {}, minimapColor: null, inCreateMenus });
    const sources: Record<string, string> = { text: 'builtin', wave: 'p', hidden: 'p' };
    expect(pluginMenuTypes([type('text'), type('wave'), type('hidden', false)], (t) => sources[t]).map((d) => d.type)).toEqual(['wave']);
  });
});

describe('body frame calls', () => {
  const node = { id: 'n', type: 'wave-node', title: '波形', x: 1, y: 2, width: 340, height: 240, metadata: { level: 1, keep: true } } as unknown as CanvasNode;
  it.each([
    ['updateMetadata', [{ level: 2 }], { metadata: { level: 2, keep: true } }],
    ['updateNode', [{ id: 'other', type: 'image', x: 99, title: '新', width: 500, height: -1, metadata: { level: 3 } }], { title: '新', width: 500, metadata: { level: 3, keep: true } }],
    ['updateMetadata', ['not a patch'], null],
    ['applyOps', [{}], null],
  ])('%s %j', (method, args, change) => expect(applyBodyCall(node, method, args)).toEqual(change && { ...node, ...change }));
});

describe('local index', () => {
  const page = 'http://127.0.0.1:4100/index.html';
  const texts: Record<string, string> = { 'http://127.0.0.1:4100/plugins/a.js': 'export default 1', 'http://127.0.0.1:4100/plugins/b.js': 'export default 2' };
  const deps = (index: unknown, logged: string[]) => ({
    readIndex: async () => index,
    fetchText: async (url: string) => {
      const text = texts[url.replace(/\?t=\d+$/, '')];
      if (text === undefined) throw new Error('下载失败 (HTTP 404)');
      return text;
    },
    pageUrl: page,
    now: () => 7,
    log: (message: string) => logged.push(message),
  });

  it('records the page-origin addresses afresh, new ones off and unapproved, known ones keeping their switch and approval', async () => {
    const logged: string[] = [];
    const known = record({ id: 'a-plugin', local: true, url: 'http://127.0.0.1:4100/plugins/a.js', source: 'old', approvedDigest: 'd', enabled: true });
    const found = await discoverLocalPlugins([known], deps(['./plugins/a.js', 'plugins/b.js', 'https://elsewhere.test/c.js', './plugins/missing.js', 5], logged));
    expect(found.list.map((r) => [r.id, r.source, r.enabled, r.approvedDigest, r.local])).toEqual([
      ['http://127.0.0.1:4100/plugins/b.js', 'export default 2', false, '', true],
      ['a-plugin', 'export default 1', true, 'd', true],
    ]);
    expect([...found.fresh]).toEqual(['http://127.0.0.1:4100/plugins/a.js', 'http://127.0.0.1:4100/plugins/b.js']);
    expect(logged).toEqual(['[plugin] 本地插件发现失败: https://elsewhere.test/c.js', '[plugin] 本地插件发现失败: ./plugins/missing.js', '[plugin] 本地插件发现失败: 5']);
  });

  it('no index leaves the list as it is; a local plug-in starts only when fetched afresh', async () => {
    const list = [record({ id: 'l', local: true, source: 'x', approvedDigest: pluginDigest('x') })];
    expect((await discoverLocalPlugins(list, deps(null, []))).list).toBe(list);
    expect(startupRecords(list).map((r) => r.id)).toEqual([]);
    expect(startupRecords(list, new Set([list[0]!.url])).map((r) => r.id)).toEqual(['l']);
  });
});
