import { describe, expect, it } from 'vitest';
import { navigation, nextCategory, unreadCount, viewOf } from './views';
import { marketUrl, isWebAddress } from '../../shared/markdown/urlPolicy';
import { askCredentials, credentialDeclarations, credentialPrompt, marketMcpRecord, type CredentialPrompt } from './credentials';
import { assistantAgentBody, detailActions, installedVersion, isInstalled, marketTags, matchingAgent, offersUpdate, type DeviceLists } from './installed';
import { communityPageSize, fileSize, itemIcon, skillDeviceId, skillSource, tagList } from './items';

const lists = (over: Partial<DeviceLists> = {}): DeviceLists => ({ agents: [], serverSkills: [], mcpServers: [], scriptSkillDefs: [], ...over });
const scriptPayload = JSON.stringify({ runtime: 'python3', entry: 'main.py', tool: { name: 'crawl' } });

describe('item icons', () => {
  it.each([
    ['assistant', 'data:image/png;base64,AA', { image: 'data:image/png;base64,AA', fallback: '🤖' }],
    ['skill', 'https://cdn.test/i.png', { image: 'https://cdn.test/i.png', fallback: '🧩' }],
    ['mcp', '/static/i.png', { image: '/static/i.png', fallback: '🔌' }],
    ['mcp', '🦊', { emoji: '🦊' }],
    ['app', 'javascript:alert(1)', { emoji: '🧱' }],
    ['app', 'a/b', { emoji: '🧱' }],
    ['other', 'httpx', { emoji: '📦' }],
    ['skill', '', { emoji: '🧩' }],
    ['skill', 12, { emoji: '🧩' }],
  ] as const)('%s with %j', (kind, icon, expected) => expect(itemIcon(kind, icon)).toEqual(expected));
});

describe('installed and update', () => {
  const assistant = { kind: 'assistant', identifier: 'writer', name: '写手', description: '写作', latest_version: '1.2.0' };
  it.each([
    ['tag object', [{ id: 'a', tags: { market_identifier: 'writer', market_version: '1.2.0' } }], 'a'],
    ['tag JSON text', [{ id: 'b', tags: '{"marketIdentifier":"writer"}' }], 'b'],
    ['other tag wins over equal name', [{ id: 'c', name: '写手', description: '写作', tags: { market_identifier: 'other' } }], undefined],
    ['untagged equal name and description', [{ id: 'd', name: '写手', description: '写作' }], 'd'],
    ['untagged other description', [{ id: 'e', name: '写手', description: '别的' }], undefined],
  ])('assistant matched by %s', (_, agents, id) => expect(matchingAgent(assistant, agents)?.id).toBe(id));

  it.each([
    [{ kind: 'skill', identifier: 'crawler', payload: scriptPayload }, lists({ serverSkills: [{ id: 'script:crawler' }] }), true],
    [{ kind: 'skill', identifier: 'crawler', payload: '{}' }, lists({ serverSkills: [{ id: 'script:crawler' }] }), false],
    [{ kind: 'skill', identifier: 'writer', payload: '{}' }, lists({ serverSkills: [{ id: 'prompt:writer' }] }), true],
    [{ kind: 'mcp', identifier: 'wiki' }, lists({ mcpServers: [{ id: 'x', identifier: 'wiki' }] }), true],
    [{ kind: 'mcp', identifier: 'wiki' }, lists({ mcpServers: [{ id: 'wiki' }] }), true],
    [{ kind: 'mcp', identifier: 'wiki' }, lists({ mcpServers: [{ id: 'x' }] }), false],
  ])('%j installed: %s', (item, device, expected) => expect(isInstalled(item, device)).toBe(expected));

  it.each([
    ['script skill at latest', { kind: 'skill', identifier: 'crawler', latest_version: 'v2', payload: scriptPayload }, lists({ scriptSkillDefs: [{ id: 'crawler', ref: 'v2' }] }), false],
    ['script skill behind', { kind: 'skill', identifier: 'crawler', latest_version: 'v3', payload: scriptPayload }, lists({ scriptSkillDefs: [{ id: 'crawler', ref: 'v2' }] }), true],
    ['prompt skill always', { kind: 'skill', identifier: 'w', latest_version: '1', payload: '{}' }, lists(), true],
    ['mcp same', { kind: 'mcp', identifier: 'm', latest_version: '1.0' }, lists({ mcpServers: [{ id: 's', identifier: 'm', version: '1.0' }] }), false],
    ['mcp without latest', { kind: 'mcp', identifier: 'm' }, lists({ mcpServers: [{ id: 's', identifier: 'm', version: '1.0' }] }), true],
    ['assistant tag', assistant, lists({ agents: [{ id: 'a', tags: { market_identifier: 'writer', market_version: '1.2.0' } }] }), false],
  ])('update for %s: %s', (_, item, device, expected) => expect(offersUpdate(item, device)).toBe(expected));

  it('reads the installed assistant version from its tag', () => {
    expect(installedVersion(assistant, lists({ agents: [{ id: 'a', tags: '{"market_identifier":"writer","market_version":"0.9"}' }] }))).toBe('0.9');
  });
});

describe('assistant records', () => {
  it('tags carry the category only when it is an assistant category', () => {
    expect(marketTags({ kind: 'assistant', identifier: 'w', category: '内容创作', latest_version: '1' })).toEqual({
      source: 'market',
      market_kind: 'assistant',
      market_identifier: 'w',
      market_version: '1',
      category: '内容创作',
    });
    expect(marketTags({ kind: 'assistant', identifier: 'w', category: '杂项' })).not.toHaveProperty('category');
    expect(marketTags({ kind: 'assistant', identifier: 'w' }).market_version).toBe('');
  });

  it('the agent body carries an opening only when the payload has one', () => {
    const payload = { systemRole: '你是写手', model: 'm1', params: { temperature: 0.5 }, openingQuestions: ['写什么？'] };
    const body = assistantAgentBody({ kind: 'assistant', identifier: 'w', name: '写手', payload: JSON.stringify(payload) });
    expect(body).toMatchObject({ name: '写手', avatar: '🤖', system_prompt: '你是写手', model: 'm1', params: { temperature: 0.5 }, opening: { message: '', questions: ['写什么？'] } });
    expect(assistantAgentBody({ kind: 'assistant', identifier: 'w', payload: '{bad' })).not.toHaveProperty('opening');
  });
});

describe('MCP credentials', () => {
  const payload = {
    credDeclarations: [
      { key: 'token', name: ' 令牌 ', type: 'password' },
      { key: 'region', required: false },
      { name: '无键' },
    ],
  };
  const declarations = credentialDeclarations(payload);
  const answering = (...answers: (string | null)[]) => {
    const asked: CredentialPrompt[] = [];
    return { asked, ask: async (prompt: CredentialPrompt) => (asked.push(prompt), answers.shift() ?? null) };
  };

  it('asks each keyed declaration with its texts', () => {
    expect(declarations.map((d) => [d.key, d.name, d.required])).toEqual([
      ['token', '令牌', true],
      ['region', 'region', false],
    ]);
    expect(credentialPrompt(declarations[0])).toEqual({ title: '填写凭证 · 令牌', message: '「令牌」为必填凭证，仅保存在本地设备。', placeholder: '••••••' });
    expect(credentialPrompt(declarations[1])).toEqual({ title: '填写凭证 · region', message: '「region」可选，可留空跳过。', placeholder: '请输入 region' });
  });

  it.each([
    ['both answered', ['s3cret', 'eu'], { kind: 'ok', credential: '{"token":"s3cret","region":"eu"}' }, 2],
    ['optional cancelled', ['s3cret', null], { kind: 'ok', credential: '{"token":"s3cret"}' }, 2],
    ['required cancelled', [null], { kind: 'cancelled' }, 1],
    ['required empty', ['  '], { kind: 'missing', title: '缺少凭证', message: '「令牌」为必填项，请重新安装并填写。' }, 1],
  ] as const)('%s', async (_, answers, outcome, prompts) => {
    const flow = answering(...answers);
    expect(await askCredentials(declarations, flow.ask)).toEqual(outcome);
    expect(flow.asked).toHaveLength(prompts);
  });

  it('the record leaves the credential out when none was given', async () => {
    const record = marketMcpRecord({ identifier: 'wiki', name: 'Wiki', latest_version: '2' }, { url: 'https://w.test/mcp' }, undefined);
    expect(record).toEqual({ name: 'Wiki', url: 'https://w.test/mcp', icon: '', identifier: 'wiki', transport: 'http', headers: {}, version: '2' });
  });
});

describe('details', () => {
  it.each([
    [10, 'file', '10 B'],
    [1536, 'file', '1.5 KB'],
    [5 * 1024 * 1024, 'file', '5.0 MB'],
    [100, 'dir', '—'],
    [undefined, 'file', '—'],
  ])('size %j %s', (size, type, expected) => expect(fileSize(size, type)).toBe(expected));

  it('finds the skill source and device id', () => {
    expect(skillSource({ kind: 'skill', identifier: 's', payload: { github: { url: 'https://gitee.com/a/b' } } })).toBe('https://gitee.com/a/b');
    expect(skillSource({ kind: 'skill', identifier: 's', homepage: 'https://github.com/a/b' })).toBe('https://github.com/a/b');
    expect(skillSource({ kind: 'skill', identifier: 's', homepage: 'https://a.test' })).toBe('');
    expect(skillDeviceId({ kind: 'skill', identifier: 'c', payload: scriptPayload })).toBe('script:c');
    expect(tagList('["a","",3,"b"]')).toEqual(['a', 'b']);
  });

  it.each([
    [1200, 700, 4 * 3],
    [1023, 700, 3 * 3],
    [200, 100, 1],
  ])('page size for %i × %i', (w, h, size) => expect(communityPageSize(w, h)).toBe(size));

  it.each([
    ['https://a.test/x', 'href', 'https://a.test/x'],
    ['mailto:a@b.c', 'href', 'mailto:a@b.c'],
    ['javascript:alert(1)', 'href', ''],
    ['/app/x/', 'href', ''],
    ['file:abc', 'href', ''],
    ['quillmar-topic:t', 'href', ''],
    ['data:image/png;base64,AA', 'src', 'data:image/png;base64,AA'],
    ['data:text/html,x', 'src', ''],
    ['blob:x', 'src', ''],
  ] as const)('market url %s as %s', (url, key, expected) => expect(marketUrl(url, key)).toBe(expected));

  it('opens only web addresses', () => {
    expect(isWebAddress('https://a.test')).toBe(true);
    expect(isWebAddress('javascript:1')).toBe(false);
    expect(isWebAddress(undefined)).toBe(false);
  });
});

describe('detail footers', () => {
  const mcp = { kind: 'mcp', identifier: 'm', latest_version: '2' };
  const skill = { kind: 'skill', identifier: 'w', payload: '{}' };
  it.each([
    ['not installed', mcp, lists(), [], ['安装到本地']],
    ['enabled MCP at latest', mcp, lists({ mcpServers: [{ id: 's', identifier: 'm', version: '2' }] }), [], ['停用']],
    ['enabled MCP behind', mcp, lists({ mcpServers: [{ id: 's', identifier: 'm', version: '1' }] }), [], ['停用', '更新']],
    ['disabled MCP', mcp, lists({ mcpServers: [{ id: 's', identifier: 'm', enabled: false }] }), [], ['删除', '启用']],
    ['skill switched off', skill, lists({ serverSkills: [{ id: 'prompt:w' }] }), [], ['删除', '启用']],
    ['skill switched on', skill, lists({ serverSkills: [{ id: 'prompt:w' }] }), ['prompt:w'], ['停用', '更新']],
    ['assistant', { kind: 'assistant', identifier: 'a' }, lists({ agents: [{ id: 'x', tags: { market_identifier: 'a' } }] }), [], ['卸载', '更新', '进入会话']],
  ] as const)('%s', (_, item, device, chat, expected) => expect(detailActions(item, device, chat)).toEqual(expected));
});

describe('navigation', () => {
  it('names the skill view by brand and shows the app market only with its feature', () => {
    expect(navigation(true, true).map((n) => n.label)).toEqual(['首页', '助理', 'Skill', 'MCP', '应用市场', '开发者中心']);
    expect(navigation(false, false).map((n) => n.label)).toEqual(['首页', '助理', 'skill', 'MCP', '开发者中心']);
    expect(viewOf('app', false)).toBe('home');
    expect(viewOf('app', true)).toBe('app');
    expect(viewOf('weird', true)).toBe('home');
  });

  it('a chip chosen twice clears the category; unread counts newer items', () => {
    expect(nextCategory('', '写作')).toBe('写作');
    expect(nextCategory('写作', '写作')).toBe('');
    expect(nextCategory('写作', '编程')).toBe('编程');
    expect(unreadCount([{ created_time: 5 }, { created_time: 10 }, { created_time: 11 }], 10)).toBe(1);
  });
});
