import { describe, expect, it } from 'vitest';
import { draftFrom, grantRecord, grantableApps, isDraftChanged, keyLabel, maskedKey, savedScopeLabel } from './grantDraft';

const all = { app_id: 'a', access_mode: 'all', knowledge_base_ids: [] };
const two = { app_id: 'a', access_mode: 'selected', knowledge_base_ids: ['k2', 'k1'] };

describe('grant draft', () => {
  it.each([
    ['no grant, default draft', { mode: 'selected', ids: [] }, undefined, false],
    ['no grant, all', { mode: 'all', ids: [] }, undefined, true],
    ['no grant, some ids', { mode: 'selected', ids: ['k1'] }, undefined, true],
    ['saved all, switched to two libraries', { mode: 'selected', ids: ['k1', 'k2'] }, all, true],
    ['saved all, back to all', { mode: 'all', ids: [] }, all, false],
    ['saved two, same ids in another order', { mode: 'selected', ids: ['k1', 'k2'] }, two, false],
    ['saved two, one removed', { mode: 'selected', ids: ['k1'] }, two, true],
    ['saved two, all', { mode: 'all', ids: [] }, two, true],
  ] as const)('%s', (_name, draft, grant, changed) => expect(isDraftChanged({ ...draft, ids: [...draft.ids] }, grant)).toBe(changed));

  it('a draft starts from the saved grant, else selected with none', () => {
    expect(draftFrom(undefined)).toEqual({ mode: 'selected', ids: [] });
    expect(draftFrom(two)).toEqual({ mode: 'selected', ids: ['k2', 'k1'] });
    expect(draftFrom(all)).toEqual({ mode: 'all', ids: [] });
  });

  it.each([[undefined, '未授权'], [all, '全部知识库'], [two, '指定 2 个知识库'], [{ app_id: 'a', access_mode: 'selected' }, '未授权']])(
    'scope of %j is %s', (grant, label) => expect(savedScopeLabel(grant)).toBe(label));

  it('a save always sends the search permission and no ids for all', () => {
    expect(grantRecord('a', { mode: 'all', ids: ['k1'] })).toEqual({ app_id: 'a', access_mode: 'all', permissions: ['search'], knowledge_base_ids: [] });
    expect(grantRecord('a', { mode: 'selected', ids: ['k1'] }).knowledge_base_ids).toEqual(['k1']);
  });

  it('only apps declaring knowledge:search can be granted', () => {
    expect(
      grantableApps([
        { id: 'notes', name: '笔记', manifest: { scopes: ['knowledge:search'] } },
        { id: 'game', name: '游戏', manifest: { scopes: ['storage'] } },
        { id: 'bare', manifest: { name: '清单名', scopes: ['knowledge:search', 'x'] } },
        { name: '无编号', manifest: { scopes: ['knowledge:search'] } },
        null,
      ]),
    ).toEqual([{ id: 'notes', name: '笔记' }, { id: 'bare', name: '清单名' }]);
    expect(grantableApps({})).toEqual([]);
  });
});

describe('developer keys', () => {
  it.each([['  ', '默认密钥'], ['', '默认密钥'], [' 集成 ', '集成']])('label of %j is %s', (name, label) => expect(keyLabel(name)).toBe(label));
  it.each([[{ prefix: 'qm_' }, 'qm_••••••••'], [{}, '••••••••'], [{ prefix: 5 }, '••••••••']])('mask of %j', (record, text) =>
    expect(maskedKey(record)).toBe(text));
});
