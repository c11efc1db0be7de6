import { describe, expect, it } from 'vitest';
import { accountLabel, boundFirst, readConnections, toggled } from './accountsModel';

describe('bound accounts', () => {
  it.each([
    [{ id: '1', name: '店铺号', platform: 'douyin' }, '店铺号 · 抖音'],
    [{ id: '2', name: ' ', platform: 'boss' }, '未命名 · Boss直聘'],
    [{ id: '3', name: '财务', platform: 'finance' }, '财务 · 财税'],
    [{ id: '4', name: '新号', platform: 'kuaishou' }, '新号 · kuaishou'],
    [{ id: '5' }, '未命名'],
  ])('%j', (connection, label) => expect(accountLabel(connection)).toBe(label));

  it('reads lists, toggles ids and puts bound ones first', () => {
    const list = readConnections({ connections: [{ id: 1, name: 'a' }, { id: 'b' }, null] });
    expect(list.map((entry) => entry.id)).toEqual(['1', 'b']);
    expect([toggled(['1'], 'b'), toggled(['1', 'b'], '1')]).toEqual([['1', 'b'], ['b']]);
    expect(boundFirst(list, ['b']).map((entry) => entry.id)).toEqual(['b', '1']);
  });
});
