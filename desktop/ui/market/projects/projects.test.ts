import { describe, expect, it } from 'vitest';
import { headersError, identifierError, identifierFormatError, mcpUrlError, nameError, normaliseIdentifier, repositoryError, versionError } from './validation';

describe('identifier', () => {
  it('is typed as lower-case words joined by hyphens', () => {
    expect(normaliseIdentifier('My Cool_App  Two__x')).toBe('my-cool-app-two-x');
  });

  it.each([
    ['', 'identifier 必填。'],
    ['MyApp', 'identifier 必须使用小写字母。'],
    ['my.app', 'identifier 只能包含小写字母、数字和 -。'],
    ['写作', 'identifier 只能包含小写字母、数字和 -。'],
    ['-app', 'identifier 不能以 - 开头或结尾。'],
    ['app-', 'identifier 不能以 - 开头或结尾。'],
    ['my--app', 'identifier 不能包含连续的 -。'],
    ['my-app-2', null],
  ])('%j → %j', (identifier, error) => expect(identifierFormatError(identifier)).toBe(error));

  it('refuses a taken identifier and name', () => {
    expect(identifierError('weekly', ['weekly'])).toBe('identifier 已存在，不能重名。');
    expect(nameError(' 周报 ', ['周报'])).toBe('名称已存在，不能重名。');
    expect(nameError('  ', [])).toBe('名称必填。');
    expect(nameError('新名', ['周报'])).toBeNull();
  });
});

describe('git address', () => {
  it.each([
    ['https://github.com/acme/tools', null],
    ['HTTP://WWW.GitHub.com/Acme/Tools.git/', null],
    ['https://gitee.com/acme/my_repo.v2', null],
    ['ssh://git@github.com/acme/tools.git', null],
    ['git@gitee.com:acme/tools', null],
    ['https://gitlab.com/acme/tools', '请输入有效的 GitHub 或 Gitee 仓库地址。'],
    ['https://github.com/acme', '请输入有效的 GitHub 或 Gitee 仓库地址。'],
    ['https://github.com/acme/tools/tree/main', '请输入有效的 GitHub 或 Gitee 仓库地址。'],
    ['https://github.com/-acme/tools', '请输入有效的 GitHub 或 Gitee 仓库地址。'],
    ['git@github.com/acme/tools', '请输入有效的 GitHub 或 Gitee 仓库地址。'],
  ])('%s', (address, error) => expect(repositoryError(address, true)).toBe(error));

  it('an empty address is refused only when required', () => {
    expect(repositoryError(' ', true)).toBe('请填写 Git 开源仓库地址。');
    expect(repositoryError('', false)).toBeNull();
  });
});

describe('MCP URL and headers', () => {
  it.each([
    ['', '请填写服务端 URL。'],
    ['ftp://mcp.test/x', '服务端 URL 仅支持 http、https、ws 或 wss 协议。'],
    ['ws://mcp.test/x', null],
    ['wss://mcp.test/x', null],
    ['https://mcp.test/mcp', null],
  ])('url %j', (url, error) => expect(mcpUrlError(url)).toBe(error));

  it('names an example address for an unparsable URL', () => {
    expect(mcpUrlError('not a url')).toMatch(/^请输入完整有效的服务端 URL，例如 https:\/\//);
  });

  it.each([
    ['', null],
    ['{}', null],
    ['{"X-API":"v1"}', null],
    ['[]', 'Headers 必须是 JSON 对象。'],
    ['"x"', 'Headers 必须是 JSON 对象。'],
    ['{"":"v"}', 'Headers 的字段名不能为空，字段值必须是字符串。'],
    ['{"X":1}', 'Headers 的字段名不能为空，字段值必须是字符串。'],
    ['{x', 'Headers 格式不正确，请输入 JSON 对象，例如 {"X-API":"v1"}。'],
  ])('headers %j', (text, error) => expect(headersError(text)).toBe(error));
});

describe('semver', () => {
  it.each([
    ['0.1.0', null],
    ['1.2.3-beta.1', null],
    ['1.0.0+build.5', null],
    ['1.0.0-0a.1', null],
    ['', '版本号必填，请使用 0.1.0 或 1.2.3-beta.1 格式。'],
    ['1.0', '版本号格式不正确，请使用 0.1.0 或 1.2.3-beta.1 格式。'],
    ['01.0.0', '版本号格式不正确，请使用 0.1.0 或 1.2.3-beta.1 格式。'],
    ['1.0.0-01', '版本号格式不正确，请使用 0.1.0 或 1.2.3-beta.1 格式。'],
    ['v1.0.0', '版本号格式不正确，请使用 0.1.0 或 1.2.3-beta.1 格式。'],
  ])('%j', (version, error) => expect(versionError(version)).toBe(error));
});

import { editorBody, formOf, isDirty, mergeIntoPayload, parsePayload, startingPayload } from './projectBody';

describe('project bodies', () => {
  it('starts each kind from its payload', () => {
    expect(JSON.parse(startingPayload('assistant', 'x'))).toEqual({ systemRole: '你是…', model: '', openingMessage: '' });
    expect(JSON.parse(startingPayload('app', 'demo'))).toEqual({ runtime: 'node20', arch: 'any', entry: '/app/demo/' });
    expect(JSON.parse(startingPayload('mcp', 'x')).transport).toBe('http');
    expect(startingPayload('assistant', 'x')).toContain('\n  "systemRole"');
  });

  it('keeps tags and payload members the form does not show', () => {
    const project = {
      id: 3,
      kind: 'assistant',
      identifier: 'writer',
      name: '写手',
      category: '内容创作',
      tags: '["写作","效率"]',
      payload: JSON.stringify({ systemRole: '你是写手', skills_package: { package_url: 'u', sha256: 's', size: 3 } }),
      revision: 7,
    };
    const form = formOf(project);
    expect(form.tags).toBe('写作, 效率');
    const payload = parsePayload(mergeIntoPayload(form.payload, { systemRole: '你是新写手' }))!;
    const body = editorBody({ ...form, name: ' 新写手 ' }, payload, 7);
    expect(body).toEqual({
      kind: 'assistant',
      identifier: 'writer',
      name: '新写手',
      description: '',
      icon: '',
      tags: ['写作', '效率'],
      payload: { systemRole: '你是新写手', skills_package: { package_url: 'u', sha256: 's', size: 3 } },
      category: '内容创作',
      version: '',
      revision: 7,
    });
  });

  it.each([
    ['skill', { homepage: 'https://github.com/a/b' }, { payload: {}, homepage: 'https://github.com/a/b', version: '' }],
    ['app', {}, { payload: { runtime: 'go' } }],
  ])('a %s sends its own fields', (kind, extra, expected) => {
    const form = { ...formOf({ id: 1, kind, identifier: 'x', payload: { runtime: 'go' } }), ...extra };
    const body = editorBody(form, parsePayload(form.payload)!, undefined);
    expect(body).toMatchObject(expected);
    if (kind === 'app') expect(body).not.toHaveProperty('version');
    expect(body).not.toHaveProperty('category');
  });

  it('refuses payloads that are not objects and tells a changed form', () => {
    expect([parsePayload('[]'), parsePayload('{x'), parsePayload('')]).toEqual([null, null, {}]);
    const form = formOf({ id: 1, kind: 'skill', identifier: 'x' });
    expect(isDirty(form, { ...form })).toBe(false);
    expect(isDirty({ ...form, name: 'y' }, form)).toBe(true);
  });
});

import { architectureCount, freshRevision, shortHash, sizeInMb, versionRows } from './detailRules';

describe('project detail', () => {
  const payload = JSON.stringify({
    versions: [
      { version: '0.1.0', arch: 'amd64', size: 1572864, sha256: 'abcdef0123456789' },
      { version: '0.2.0', arch: 'arm64', size: 10, sha256: '' },
      { version: '0.2.0', arch: 'amd64', size: 10, sha256: 'ff' },
    ],
  });

  it('lists versions with the latest marked and counts architectures', () => {
    const rows = versionRows(payload, '0.2.0');
    expect(rows.map((row) => [row.version, row.arch, row.latest])).toEqual([
      ['0.1.0', 'amd64', false],
      ['0.2.0', 'arm64', true],
      ['0.2.0', 'amd64', true],
    ]);
    expect(architectureCount(rows)).toBe(2);
    expect([sizeInMb(1572864), shortHash('abcdef0123456789'), shortHash('')]).toEqual(['1.5 MB', 'abcdef01…', '—']);
    expect(versionRows('{bad', '1')).toEqual([]);
  });

  it('sends the members reply revision when there is one', () => {
    expect([freshRevision(9, 3), freshRevision(undefined, 3), freshRevision(null, 3)]).toEqual([9, 3, 3]);
  });
});

import { emptyWizard, wizardBody, wizardProblem, wizardSteps } from './wizardRules';

describe('new-project wizard', () => {
  const valid = {
    assistant: { ...emptyWizard('assistant'), identifier: 'writer', name: '写手', category: '内容创作', systemRole: '你是写手' },
    skill: { ...emptyWizard('skill'), identifier: 'notes', name: '笔记', repository: 'https://github.com/a/notes' },
    mcp: { ...emptyWizard('mcp'), identifier: 'search', name: '搜索', url: 'wss://mcp.test/ws', headers: '{}', credentials: [{ key: ' token ', label: '令牌', type: 'password' as const }, { key: '', label: 'x', type: 'text' as const }] },
    app: { ...emptyWizard('app'), identifier: 'demo', name: '演示' },
  };

  it.each([
    [valid.assistant, { category: '内容创作', version: '0.1.0', payload: { systemRole: '你是写手', model: '', openingMessage: '' } }],
    [valid.skill, { homepage: 'https://github.com/a/notes', version: '', payload: {} }],
    [valid.mcp, { homepage: '', payload: { transport: 'http', url: 'wss://mcp.test/ws', headers: '{}', credDeclarations: [{ key: 'token', label: '令牌', type: 'password', required: true }] } }],
    [valid.app, { payload: { runtime: 'node20', arch: 'any', entry: '/app/demo/' } }],
  ])('creates %#', (form, expected) => {
    expect(wizardProblem(form, [], [])).toBeNull();
    const body = wizardBody(form);
    expect(body).toMatchObject({ kind: form.kind, identifier: form.identifier, tags: [], ...expected });
    if (form.kind === 'app') expect(body).not.toHaveProperty('version');
    if (form.kind !== 'assistant') expect(body).not.toHaveProperty('category');
  });

  it.each([
    [{ ...valid.assistant, category: '' }, '请选择分类'],
    [{ ...valid.skill, repository: '' }, 'Git 仓库地址无效'],
    [{ ...valid.mcp, url: 'ftp://x' }, '服务端 URL 无效'],
    [{ ...valid.mcp, headers: '[]' }, 'Headers 格式错误'],
    [{ ...valid.app, identifier: 'Demo' }, 'identifier 无效'],
    [{ ...valid.app, name: ' ' }, '名称无效'],
  ])('alerts the first failure %#', (form, title) => expect(wizardProblem(form, [], [])?.[0]).toBe(title));

  it('refuses taken identifiers and has an upload step for apps only', () => {
    expect(wizardProblem(valid.app, ['demo'], [])).toEqual(['identifier 无效', 'identifier 已存在，不能重名。']);
    expect(wizardSteps('app')).toEqual(['选择类型', '填写信息', '上传包', '提交审核']);
    expect(wizardSteps('skill')).toEqual(['选择类型', '填写信息', '提交审核']);
    expect(wizardBody(valid.skill, 4)).toHaveProperty('revision', 4);
  });
});

describe('wizard saves after an expert upload', () => {
  it('keep the skills package in the payload', () => {
    const form = { ...emptyWizard('assistant'), identifier: 'x', name: 'x', category: '内容创作' };
    expect(wizardBody(form, 2, { package_url: 'u', sha256: 's', size: 1 }).payload).toEqual({ systemRole: '', model: '', openingMessage: '', skills_package: { package_url: 'u', sha256: 's', size: 1 } });
    expect(wizardBody({ ...form, kind: 'app' }, 2, { package_url: 'u' }).payload).not.toHaveProperty('skills_package');
  });
});
