import { describe, expect, it } from 'vitest';
import { skillIcon, skillRows, skillTarget, toggled, type SkillContext } from './skillRules';

const skills = [
  { id: 'search', title: '搜索', icon: 'https://x/i.png' },
  { id: 'shell', title: '命令', dangerous: true, icon: '⚙️' },
  { id: 'mine', title: '别人的', owner_agent_id: 'a9' },
  { id: 'meeting-orchestration', title: '会议编排', icon: '/m.svg' },
];

const agent = { id: 'a1', skills: ['search'] };
const brief = (context: SkillContext) => skillRows(skills, context).map((r) => `${r.id}:${r.on ? 'on' : 'off'}${r.locked ? ':locked' : ''}`);

describe('terminal skills', () => {
  it.each<[string, SkillContext, string, string[]]>([
    ['topic: the agent skills locked on, the others from the topic', { agent, hasTopic: true, chosen: ['shell'] }, 'topic', ['search:on:locked', 'shell:on', 'meeting-orchestration:off']],
    ['agent without topic: its own list', { agent, hasTopic: false, chosen: ['shell'] }, 'agent', ['search:on', 'shell:off', 'meeting-orchestration:off']],
    ['no agent: the global choice', { hasTopic: false, chosen: ['shell'] }, 'global', ['search:off', 'shell:on', 'meeting-orchestration:off']],
    ['no agent, with a topic: the topic', { hasTopic: true, chosen: [] }, 'topic', ['search:off', 'shell:off', 'meeting-orchestration:off']],
    ['BOSS: meeting orchestration only, locked on', { agent: { ...agent, role: 'master' }, hasTopic: true, chosen: ['shell'] }, 'topic', ['meeting-orchestration:on:locked']],
  ])('%s', (_, context, target, rows) => {
    expect(skillTarget(context)).toBe(target);
    expect(brief(context)).toEqual(rows);
  });

  it('BOSS keeps its locked skill when the device does not list it', () => {
    expect(skillRows([], { agent: { id: 'boss', role: 'master', skills: [] }, hasTopic: false, chosen: [] })).toMatchObject([{ id: 'meeting-orchestration', on: true, locked: true }]);
  });

  it.each([
    ['data:image/png;base64,AA', { image: 'data:image/png;base64,AA' }],
    ['http://x/a.png', { image: 'http://x/a.png' }],
    ['/icons/a.svg', { image: '/icons/a.svg' }],
    ['🔍', { text: '🔍' }],
    ['', { text: '🧩' }],
    [undefined, { text: '🧩' }],
  ])('icon %j', (value, icon) => expect(skillIcon(value)).toEqual(icon));

  it('toggles in and out', () => {
    expect(toggled(['a'], 'b')).toEqual(['a', 'b']);
    expect(toggled(['a', 'b'], 'a')).toEqual(['b']);
  });
});
