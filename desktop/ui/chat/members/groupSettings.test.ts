import { describe, expect, it } from 'vitest';
import { groupChoices, meetingChoices } from './choosers';
import { createGroupEditor, readGroups, rewriteGroups, UnreadableGroups, type Groups } from './groupSettings';

const stored: Groups = { s1: { members: ['a', 'b'], moderator: { enabled: false, model: 'm' }, note: 1 }, s2: { members: ['c'] } };

describe('group entry rewrite', () => {
  it.each([
    ['append keeps order and the other keys', stored, 's1', { add: 'c' }, { ...stored, s1: { ...stored.s1, members: ['a', 'b', 'c'] } }],
    ['append of a listed id changes nothing', stored, 's1', { add: 'a' }, stored],
    ['remove keeps moderator and other groups', stored, 's1', { remove: 'a' }, { ...stored, s1: { ...stored.s1, members: ['b'] } }],
    ['a new group gets an entry', stored, 's3', { add: 'x' }, { ...stored, s3: { members: ['x'] } }],
    ['a broken members list starts over', { s1: { members: 'x' } }, 's1', { add: 'a' }, { s1: { members: ['a'] } }],
  ])('%s', (_name, groups, session, change, expected) => {
    expect(rewriteGroups(groups as Groups, session, change as { add: string })).toEqual(expected);
  });

  it.each([
    ['a list of key/value rows', [{ key: 'x', value: 1 }, { key: 'groups', value: stored }], stored],
    ['JSON text', [{ key: 'groups', value: JSON.stringify(stored) }], stored],
    ['a key → value object', { groups: stored }, stored],
    ['an absent key is no groups', [{ key: 'x', value: 1 }], {}],
    ['a null value is no groups', [{ key: 'groups', value: null }], {}],
  ])('reads %s', (_name, settings, expected) => {
    expect(readGroups(settings)).toEqual(expected);
  });

  it.each([
    ['a list', [{ key: 'groups', value: [1] }]],
    ['a number', { groups: 3 }],
    ['broken JSON', [{ key: 'groups', value: '{' }]],
    ['JSON of a non-object', [{ key: 'groups', value: '"x"' }]],
    ['an unreadable answer', 'oops'],
  ])('refuses %s', (_name, settings) => {
    expect(() => readGroups(settings)).toThrow(UnreadableGroups);
  });

  it('two quick edits both survive', async () => {
    let device: unknown = [{ key: 'groups', value: stored }];
    const writes: Groups[] = [];
    const edit = createGroupEditor({
      read: async () => device,
      write: async (groups) => {
        await new Promise((r) => setTimeout(r, 0));
        writes.push(groups);
        device = [{ key: 'groups', value: groups }];
      },
    });
    await Promise.all([edit('s1', { remove: 'a' }), edit('s1', { add: 'z' })]);
    expect(readGroups(device).s1).toEqual({ ...stored.s1, members: ['b', 'z'] });
    expect(writes).toHaveLength(2);
  });

  it('a failed re-read writes nothing and does not block the next edit', async () => {
    const writes: Groups[] = [];
    let fail = true;
    const edit = createGroupEditor({
      read: async () => {
        if (fail) throw new Error('offline');
        return { groups: {} };
      },
      write: async (groups) => void writes.push(groups),
    });
    await expect(edit('s1', { add: 'a' })).rejects.toThrow('offline');
    await expect(createGroupEditor({ read: async () => ({ groups: 7 }), write: async (g) => void writes.push(g) })('s1', { add: 'a' })).rejects.toThrow(UnreadableGroups);
    expect(writes).toEqual([]);
    fail = false;
    await edit('s1', { add: 'a' });
    expect(writes).toEqual([{ s1: { members: ['a'] } }]);
  });
});

describe('member choosers', () => {
  const agents = [
    { id: 'boss', role: 'master' },
    { id: 'own' },
    { id: 'chair' },
    { id: 'hidden', tags: { visibility: 'internal' } },
    { id: 'app', tags: { category: 'app-internal-agent' } },
    { id: 'member' },
    { id: 'free' },
  ];

  it('a meeting offers visible agents outside the topic, never BOSS or the own agent', () => {
    expect(meetingChoices(agents, ['chair', 'member'], 'own').map((a) => a.id)).toEqual(['free']);
  });

  it('a group offers every agent not listed, BOSS and hidden agents included', () => {
    expect(groupChoices(agents, ['member', 'own']).map((a) => a.id)).toEqual(['boss', 'chair', 'hidden', 'app', 'free']);
  });
});
