import { describe, expect, it } from 'vitest';
import {
  applicationErrors,
  can,
  canSubmitFromList,
  collaboratorCount,
  payoutAmount,
  rejectionText,
  relativeTime,
  showsEarnings,
  type DevProject,
} from './developerRules';

describe('permissions', () => {
  it.each([
    ['own project', { id: 1 }, true],
    ['shared, owner', { id: 1, my_role: 'owner' }, true],
    ['shared, maintainer', { id: 1, my_role: 'maintainer' }, false],
    ['shared via member count', { id: 1, member_count: 2 }, false],
    ['explicit grant wins', { id: 1, my_role: 'maintainer', permissions: { can_delete: true } }, true],
    ['explicit refusal wins', { id: 1, permissions: { can_delete: false } }, false],
  ] as const)('%s may delete: %s', (_, project, expected) => expect(can(project as DevProject, 'can_delete')).toBe(expected));

  it.each([
    ['no projects', [], true],
    ['own projects only', [{ id: 1 }], true],
    ['observer without billing', [{ id: 1, my_role: 'observer', permissions: { can_manage_billing: false } }], false],
    ['one shared project with billing', [{ id: 1, my_role: 'observer' }, { id: 2, permissions: { can_manage_billing: true } }], true],
    ['shared and own mixed', [{ id: 1, my_role: 'observer' }, { id: 2 }], true],
  ] as const)('earnings with %s: %s', (_, projects, expected) => expect(showsEarnings(projects as DevProject[])).toBe(expected));

  it.each([
    [{ id: 1, status: 0, kind: 'skill' }, true],
    [{ id: 1, status: 3, kind: 'assistant' }, true],
    [{ id: 1, status: 2, kind: 'skill' }, false],
    [{ id: 1, status: 0, kind: 'app', latest_version: '0.0.0' }, false],
    [{ id: 1, status: 0, kind: 'app', latest_version: '' }, false],
    [{ id: 1, status: 0, kind: 'app', latest_version: '0.1.0' }, true],
    [{ id: 1, status: 0, kind: 'skill', my_role: 'observer' }, false],
  ])('%j submittable: %s', (project, expected) => expect(canSubmitFromList(project)).toBe(expected));

  it('counts collaborators without the owner and words rejections', () => {
    expect([collaboratorCount({ id: 1, member_count: 3 }), collaboratorCount({ id: 1, member_count: 0 }), collaboratorCount({ id: 1 })]).toEqual([2, 0, 0]);
    expect(rejectionText({ id: 1, reason: ' 图标不清晰 ' })).toBe('已驳回：图标不清晰');
    expect(rejectionText({ id: 1 })).toBe('已驳回（未提供原因）');
  });
});

describe('relative time', () => {
  const now = 1_000_000_000_000;
  const ago = (s: number) => now / 1000 - s;
  it.each([
    [0, '刚刚'],
    [59, '刚刚'],
    [60, '1 分钟前'],
    [3599, '59 分钟前'],
    [3600, '1 小时前'],
    [86399, '23 小时前'],
    [86400, '1 天前'],
    [29 * 86400, '29 天前'],
    [30 * 86400, '1 个月前'],
    [95 * 86400, '3 个月前'],
    [-50, '刚刚'],
  ])('%i s ago → %s', (seconds, text) => expect(relativeTime(ago(seconds), now)).toBe(text));
});

describe('application and payout', () => {
  const form = (namespace: string, display_name = '工作室', bio = '') => ({ namespace, display_name, bio });
  it.each([
    [form('acme'), {}],
    [form(' '), { namespace: '请填写命名空间' }],
    [form('acme1'), { namespace: '命名空间只能填写英文字母' }],
    [form('a'.repeat(65)), { namespace: '命名空间不能超过 64 个字符' }],
    [form('acme', ''), { display_name: '请填写显示名' }],
    [form('acme', '名'.repeat(65)), { display_name: '显示名不能超过 64 个字符' }],
    [form('acme', '名', 'x'.repeat(501)), { bio: '简介不能超过 500 个字符' }],
  ])('%j', (input, errors) => expect(applicationErrors(input)).toEqual(errors));

  it.each([
    ['100', 100, { amount: 100 }],
    ['101', 100, { error: '请输入 1 ~ 100 之间的额度。' }],
    ['0', 100, { error: '请输入 1 ~ 100 之间的额度。' }],
    ['-3', 100, { error: '请输入 1 ~ 100 之间的额度。' }],
    ['abc', 100, { error: '请输入 1 ~ 100 之间的额度。' }],
    ['', 100, { error: '请输入 1 ~ 100 之间的额度。' }],
    ['12.5', 100, { amount: 12.5 }],
  ])('%j of %i', (text, balance, outcome) => expect(payoutAmount(text, balance)).toEqual(outcome));
});
