import { describe, expect, it } from 'vitest';
import { agentBody, avatarLetter, draftFromAgent, emptyDraft, isVoiceEnrollment, TEMPERATURE_STEPS } from './agentDraft';

describe('agent draft', () => {
  it.each([
    ['voice-enrollment', true],
    [' Qwen-Voice-Enrollment ', true],
    ['qwen-max', false],
    ['', false],
  ])('%j is voice enrollment: %s', (model, expected) => expect(isVoiceEnrollment(model)).toBe(expected));

  it('a voice-enrollment model saves as the default model; blank questions are dropped', () => {
    const body = agentBody({ ...emptyDraft(), name: '  ', model: 'voice-enrollment', questions: ['写作', ' ', ''], tags: ' 写作, ,编程，翻译 ' });
    expect(body).toEqual({
      name: '新数字员工',
      avatar: '🤖',
      description: '',
      model: '',
      system_prompt: '',
      params: { temperature: 0.7 },
      opening: { message: '', questions: ['写作'] },
      tags: { labels: ['写作', '编程', '翻译'] },
    });
    expect(agentBody(emptyDraft(), ['web-search'])).toHaveProperty('skills', ['web-search']);
  });

  it('reads an agent and writes its other tags back unchanged', () => {
    const draft = draftFromAgent({
      name: '小编',
      model: 'QWEN-voice-enrollment',
      params: { temperature: 1.3 },
      opening: { message: '你好', questions: ['a', 3] },
      tags: { category: '杂项', agent_category: '内容创作', tags: ['x', 'y'], market_identifier: 'w' },
    });
    expect(draft).toMatchObject({ name: '小编', model: '', temperature: 1.3, openingMessage: '你好', questions: ['a'], category: '内容创作', tags: 'x, y' });
    expect(agentBody(draft).tags).toEqual({ agent_category: '内容创作', tags: ['x', 'y'], market_identifier: 'w', labels: ['x', 'y'], category: '内容创作' });
  });

  it.each([
    [{ params: { temperature: '1' } }, 0.7, ''],
    [{ tags: '{"labels":["a","b"],"category":"法务安全"}' }, 0.7, '法务安全'],
  ])('draft of %j', (agent, temperature, category) => {
    const draft = draftFromAgent(agent);
    expect([draft.temperature, draft.category]).toEqual([temperature, category]);
  });

  it('offers twenty temperatures and letters for missing avatars', () => {
    expect(TEMPERATURE_STEPS).toHaveLength(20);
    expect([TEMPERATURE_STEPS[0], TEMPERATURE_STEPS[6], TEMPERATURE_STEPS[19]]).toEqual([0.1, 0.7, 2]);
    expect([avatarLetter('alice'), avatarLetter('设计师'), avatarLetter(' ')]).toEqual(['A', '设', '?']);
  });
});

import { clampOffset, drawnSize, outputRect } from '../ui/cropMath';

describe('avatar crop', () => {
  const wide = { width: 1000, height: 500 };
  it('scales the longer side to the viewport times the zoom', () => {
    expect(drawnSize(wide, 1)).toEqual({ width: 260, height: 130 });
    expect(drawnSize(wide, 2)).toEqual({ width: 520, height: 260 });
  });

  it.each([
    [{ x: 500, y: 500 }, 1, { x: 0, y: 0 }],
    [{ x: 500, y: 500 }, 2, { x: 130, y: 0 }],
    [{ x: -500, y: 200 }, 4, { x: -390, y: 130 }],
  ])('offset %j at zoom %d → %j', (offset, zoom, expected) => expect(clampOffset(offset, wide, zoom)).toEqual(expected));

  it('maps the viewport onto the 128 px output', () => {
    expect(outputRect({ width: 100, height: 100 }, 1, { x: 0, y: 0 })).toEqual({ x: 0, y: 0, width: 128, height: 128 });
    expect(outputRect(wide, 1, { x: 0, y: 0 })).toEqual({ x: 0, y: 32, width: 128, height: 64 });
  });
});

import { createGroup, hasMembers, type GroupDevice } from './createGroup';
import { GROUP_TEMPLATES } from './groupTemplates';

describe('group creation', () => {
  const fakeDevice = (failAt?: string) => {
    const calls: [string, unknown][] = [];
    let next = 0;
    const step = (name: string) => async (record: unknown) => {
      calls.push([name, record]);
      if (failAt && calls.filter(([n]) => n === name).length === Number(failAt.split(':')[1] ?? 1) && failAt.startsWith(name)) throw new Error('boom');
      if (name === 'listSettings') return { groups: { 'old-session': { members: ['a1'] } }, other: 1 };
      return { id: `${name}-${++next}` };
    };
    const device: GroupDevice = { createAgent: step('createAgent'), createSession: step('createSession'), listSettings: step('listSettings'), putSetting: step('putSetting') };
    return { calls, device };
  };
  const template = GROUP_TEMPLATES[2];
  const plan = { template, members: template.members, agentIds: ['picked'], moderator: { enabled: true, model: 'm1' } };

  it('offers the six templates in order', () => {
    expect(GROUP_TEMPLATES.map((t) => [t.id, t.name, t.members.length])).toEqual([
      ['brainstorm', '头脑风暴小组', 3],
      ['analysis', '分析小队', 4],
      ['writing', '写作圈', 2],
      ['product', '产品研发群组', 3],
      ['food', '美食研发群组', 3],
      ['gamehall', '游戏厅', 4],
    ]);
  });

  it('merges the new group into the existing groups setting', async () => {
    const { calls, device } = fakeDevice();
    const session = await createGroup(plan, device);
    expect(calls.map(([name]) => name)).toEqual(['createAgent', 'createAgent', 'createSession', 'listSettings', 'putSetting']);
    expect(calls[0][1]).toEqual({ name: '主笔', avatar: '✍️', system_prompt: template.members[0].systemPrompt, model: 'm1' });
    expect(calls[2][1]).toEqual({ title: '写作圈' });
    expect(calls[4][1]).toEqual({
      scope: 'global',
      key: 'groups',
      value: {
        'old-session': { members: ['a1'] },
        [session]: { members: ['createAgent-1', 'createAgent-2', 'picked'], moderator: { enabled: true, model: 'm1' } },
      },
    });
  });

  it('stops at a failure and keeps the agents made so far', async () => {
    const { calls, device } = fakeDevice('createAgent:2');
    await expect(createGroup(plan, device)).rejects.toThrow('boom');
    expect(calls.map(([name]) => name)).toEqual(['createAgent', 'createAgent']);
  });

  it('without a template the session is "新群组"; no members means no group', async () => {
    const { calls, device } = fakeDevice();
    await createGroup({ ...plan, template: null, members: [] }, device);
    expect(calls[0]).toEqual(['createSession', { title: '新群组' }]);
    expect(hasMembers({ ...plan, members: [], agentIds: [] })).toBe(false);
  });
});
