import { describe, expect, it } from 'vitest';
import {
  dialogTabs,
  dialogTitle,
  enabledSkills,
  initialTab,
  listedSkills,
  toggledList,
  MASTER_SKILL,
  type ServerSkill,
} from './skillRules';
import {
  BUILT_IN_CATALOGUE,
  canConnect,
  catalogueEntries,
  connectError,
  connectRecord,
  isCatalogueInstalled,
  listedServers,
  toolPermission,
} from './catalogue';

const skills: ServerSkill[] = [
  { id: 'web-search', title: '联网搜索', category: 'search', description: 'Search the WEB' },
  { id: MASTER_SKILL, title: '会议编排', category: 'orchestration' },
  { id: 'script:crawler', title: '爬虫' },
  { id: 'prompt:writer', title: '写作助手' },
  { id: 'pdf', title: 'PDF', category: 'ecosystem' },
  { id: 'owned', title: '专家自带', category: 'ecosystem', owner_agent_id: 'a1' },
];
const ids = (list: ServerSkill[]) => list.map((s) => s.id);

describe('skill tabs', () => {
  it.each([
    ['Skills', '', null, ['script:crawler', 'prompt:writer', 'pdf']],
    ['系统工具', '', null, ['web-search', MASTER_SKILL]],
    ['系统工具', 'web', null, ['web-search']],
    ['系统工具', 'search the', null, ['web-search']],
    ['Skills', 'CRAWL', null, ['script:crawler']],
    ['系统工具', '', { id: 'boss', role: 'master' }, [MASTER_SKILL]],
    ['Skills', '', { id: 'boss', role: 'master' }, []],
  ] as const)('%s tab, search %j, agent %j', (tab, search, agent, expected) => {
    expect(ids(listedSkills(skills, tab, search, agent))).toEqual(expected);
  });

  it('the master agent shows only meeting-orchestration as enabled', () => {
    expect([...enabledSkills({ id: 'boss', role: 'master', skills: ['web-search', MASTER_SKILL] })]).toEqual([MASTER_SKILL]);
    expect([...enabledSkills({ id: 'a', skills: ['web-search', 3, 'pdf'] })]).toEqual(['web-search', 'pdf']);
    expect([...enabledSkills(null)]).toEqual([]);
  });

  it('a toggle keeps every id it does not touch, hidden ones included', () => {
    const full = ['owned', 'web-search', MASTER_SKILL];
    expect(toggledList(full, 'pdf')).toEqual(['owned', 'web-search', MASTER_SKILL, 'pdf']);
    expect(toggledList(full, MASTER_SKILL)).toEqual(['owned', 'web-search']);
  });

  it.each([
    ['create', null, ['身份', 'Skills'], '身份'],
    ['create', 'MCP', ['身份', 'Skills'], '身份'],
    ['agent', 'MCP', ['身份', 'Skills', 'MCP', '系统工具'], 'MCP'],
    ['agent', null, ['身份', 'Skills', 'MCP', '系统工具'], '身份'],
    ['chat', '身份', ['Skills', 'MCP', '系统工具'], '系统工具'],
    ['chat', 'Skills', ['Skills', 'MCP', '系统工具'], 'Skills'],
  ] as const)('mode %s asked for %j: tabs and first tab', (mode, asked, tabs, first) => {
    expect(dialogTabs(mode)).toEqual(tabs);
    expect(initialTab(mode, asked)).toBe(first);
  });

  it.each([
    ['create', '  ', null, '新数字员工'],
    ['create', '小编', null, '小编'],
    ['agent', '', null, '加载中...'],
    ['agent', '', 'BOSS', 'BOSS'],
    ['chat', '', null, '技能管理'],
  ] as const)('title in %s mode', (mode, draft, agent, title) => {
    expect(dialogTitle(mode, draft, agent)).toBe(title);
  });
});

describe('MCP catalogue', () => {
  it('an empty or unusable registry falls back to the five built-ins', () => {
    expect(catalogueEntries([]).map((e) => e.identifier)).toEqual(['deepwiki', 'context7', 'huggingface', 'github', 'sentry']);
    expect(catalogueEntries([null, { name: 'x' }])).toHaveLength(5);
    const own = catalogueEntries([{ identifier: 'x', url: 'https://x.test/mcp', secret: { label: 'Key', required: true } }]);
    expect(own).toEqual([{ identifier: 'x', name: 'x', icon: '', description: '', url: 'https://x.test/mcp', homepage: '', secret: { label: 'Key', hint: '', required: true } }]);
  });

  it('the built-ins declare their credentials as the tab shows them', () => {
    expect(BUILT_IN_CATALOGUE.map((e) => [e.name, e.icon, e.secret?.label ?? null, e.secret?.required ?? false])).toEqual([
      ['DeepWiki', '📚', null, false],
      ['Context7', '🧩', 'API Key（可选）', false],
      ['Hugging Face', '🤗', 'HF Token（可选）', false],
      ['GitHub', '🐙', 'GitHub PAT', true],
      ['Sentry', '🛡️', 'Auth Token', true],
    ]);
  });

  it.each([
    [[{ id: '1', identifier: 'github' }], true],
    [[{ id: '1', url: 'https://mcp.deepwiki.com/mcp' }], false],
    [[{ id: '1', url: 'https://api.githubcopilot.com/mcp/' }], true],
    [[{ id: '1', identifier: '' , url: '' }], false],
  ])('installed by identifier or URL: %j', (servers, installed) => {
    expect(isCatalogueInstalled(BUILT_IN_CATALOGUE[3], servers)).toBe(installed);
  });

  it.each([
    [3, '', false],
    [3, '   ', false],
    [3, 'ghp_x', true],
    [1, '', true],
    [0, '', true],
  ])('entry %i with credential %j can connect: %s', (at, credential, ok) => {
    expect(canConnect(BUILT_IN_CATALOGUE[at], credential)).toBe(ok);
  });

  it('the connect record leaves out an empty credential and carries the identifier only from the catalogue', () => {
    expect(connectRecord({ name: ' X ', url: ' https://x.test/mcp ', icon: '🔌', credential: ' ' })).toEqual({
      name: 'X',
      url: 'https://x.test/mcp',
      icon: '🔌',
      transport: 'http',
    });
    expect(connectRecord({ name: 'G', url: 'u', icon: '🐙', identifier: 'github', credential: 'tok' })).toEqual({
      name: 'G',
      url: 'u',
      icon: '🐙',
      transport: 'http',
      identifier: 'github',
      credential: 'tok',
    });
  });

  it('reads refusals, permissions and owners', () => {
    expect(connectError({ error: 'timeout' })).toBe('timeout');
    expect(connectError({ error: { message: '401' } })).toBe('401');
    expect(connectError({ id: 's1' })).toBeNull();
    expect(toolPermission({ name: 't' })).toBe('auto');
    expect(toolPermission({ name: 't', permission: 'needs_approval' })).toBe('needs_approval');
    expect(toolPermission({ name: 't', permission: 'weird' })).toBe('auto');
    expect(listedServers([{ id: 'a' }, { id: 'b', owner_agent_id: 'x' }]).map((s) => s.id)).toEqual(['a']);
  });
});
