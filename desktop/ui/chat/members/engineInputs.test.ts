import { describe, expect, it } from 'vitest';
import { deriveEngineInputs, type MemberSources } from './engineInputs';

const base: MemberSources = {
  topicId: 't1',
  sessionId: 's1',
  sessionTitle: '周会',
  topicMembers: [],
  groups: {},
  agents: [
    { id: 'a1', name: '策划', model: 'm-a' },
    { id: 'a2', name: '', model: '' },
  ],
  model: 'current',
};

describe('engine inputs', () => {
  it.each([
    ['chair only is not a meeting', { topicMembers: [{ agent_id: 'c', role: 'chair' }] }, 'single', []],
    [
      'members besides the chair make a meeting',
      { topicMembers: [{ agent_id: 'c', role: 'chair' }, { agent_id: 'x', agent_name: '', model: '' }] },
      'meeting',
      [{ id: 'x', name: '成员', avatar: undefined, systemPrompt: undefined, model: undefined }],
    ],
    [
      'a group skips unknown ids',
      { groups: { s1: { members: ['a1', 'gone', 'a2'] } } },
      'group',
      [
        { id: 'a1', name: '策划', avatar: undefined, systemPrompt: undefined, model: 'm-a' },
        { id: 'a2', name: '成员', avatar: undefined, systemPrompt: undefined, model: undefined },
      ],
    ],
    ['an empty group list is single', { groups: { s1: { members: [] } } }, 'single', []],
    ['a group list that is not a list is single', { groups: { s1: { members: 'a1' } } }, 'single', []],
    [
      'a meeting wins over a group',
      { topicMembers: [{ agent_id: 'x', agent_name: '甲' }], groups: { s1: { members: ['a1'] } } },
      'meeting',
      [{ id: 'x', name: '甲', avatar: undefined, systemPrompt: undefined, model: undefined }],
    ],
  ] as const)('%s', (_, change, kind, members) => {
    const inputs = deriveEngineInputs({ ...base, ...(change as Partial<MemberSources>) });
    expect(inputs.kind).toBe(kind);
    expect(inputs.members).toEqual(members);
    expect(inputs.singleAgent).toBe(members.length === 0);
    expect(inputs.meeting).toBe(kind === 'meeting');
  });

  it('orchestration: meeting off with the current model, group on unless disabled, single none', () => {
    const meeting = deriveEngineInputs({ ...base, topicMembers: [{ agent_id: 'x' }] });
    expect(meeting.orchestration).toEqual({ enabled: false, model: 'current' });
    const group = deriveEngineInputs({ ...base, groups: { s1: { members: ['a1'], moderator: { model: 'mod' } } } });
    expect(group.orchestration).toEqual({ enabled: true, model: 'mod' });
    const off = deriveEngineInputs({ ...base, groups: { s1: { members: ['a1'], moderator: { enabled: false } } } });
    expect(off.orchestration?.enabled).toBe(false);
    expect(deriveEngineInputs(base).orchestration).toBeUndefined();
  });

  it('group title falls back to 会议', () => {
    expect(deriveEngineInputs(base).groupTitle).toBe('周会');
    expect(deriveEngineInputs({ ...base, sessionTitle: '' }).groupTitle).toBe('会议');
  });
});
