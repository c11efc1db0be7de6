import { beforeEach, describe, expect, it } from 'vitest';
import type { NormalizedQuestion } from '../../shell/questions';
import { answerOf, chooseOption, emptyAnswer, isComplete, submission, toggleOther, type AnswerState } from './answers';
import { readDraft, writeDraft } from './draft';
import { canSkip, DURATION_QUESTION, fixQuestions } from './fixedQuestions';
import { optionKey } from './keys';

const q1: NormalizedQuestion = {
  question: 'Q1',
  options: [{ label: '甲', value: 'a' }, { label: '乙' }],
  recommended_option: '甲',
  allow_other: true,
};
const q2: NormalizedQuestion = { question: 'Q2', options: [{ label: 'x' }] };
const state = (extra: Partial<AnswerState>): AnswerState => ({ ...emptyAnswer(), ...extra });

describe('answers', () => {
  it.each([
    [q1, state({ selected: [0] }), { answer: 'a', display: '甲（推荐）' }],
    [q1, state({ selected: [1], otherOn: true, otherText: ' 丙 ' }), { answer: '乙、丙', display: '乙、丙' }],
    [{ ...q1, allow_other: false }, state({ otherOn: true, otherText: '丙' }), { answer: '', display: '' }],
    [q1, state({ selected: [0], skipped: true }), { answer: '', display: '' }],
    [{ question: '写点什么' }, state({ text: '  好  ' }), { answer: '好', display: '好' }],
  ])('%#', (question, answerState, expected) => expect(answerOf(question, answerState)).toEqual(expected));

  it.each([
    [q1, state({}), false],
    [q1, state({ skipped: true }), true],
    [q1, state({ otherOn: true, otherText: ' ' }), false],
    [q1, state({ otherOn: true, otherText: '丙' }), true],
    [{ question: 'free' }, state({ text: 'x' }), true],
  ])('complete %#', (question, answerState, complete) => expect(isComplete(question, answerState)).toBe(complete));

  it('writes bullet lines: recommended first answer, skipped second', () => {
    expect(submission([q1, q2], [state({ selected: [0] }), state({ skipped: true })])).toEqual({
      answer: '- Q1：a\n- Q2：',
      display: '- Q1：甲（推荐）\n- Q2：',
    });
  });

  it('indents line breaks in the display only', () => {
    const multiline = { question: '第一行\n第二行', options: [{ label: 'x' }] };
    expect(submission([multiline], [state({ selected: [0] })])).toEqual({ answer: '- 第一行\n第二行：x', display: '- 第一行\n  第二行：x' });
  });

  it('answers a single free-text question plainly', () => {
    expect(submission([{ question: '名字？' }], [state({ text: '小明' })])).toEqual({ answer: '小明', display: '小明' });
  });

  it('single choice keeps one option and free text replaces it; multi toggles', () => {
    const picked = chooseOption(q1, state({ selected: [1] }), 0);
    expect(picked.selected).toEqual([0]);
    expect(toggleOther(q1, picked, true).selected).toEqual([]);
    const multi = { ...q1, multi_select: true };
    expect(chooseOption(multi, chooseOption(multi, state({}), 0), 1).selected).toEqual([0, 1]);
    expect(chooseOption(multi, state({ selected: [0] }), 0).selected).toEqual([]);
    expect(toggleOther(multi, state({ selected: [0] }), true).selected).toEqual([0]);
  });
});

describe('fixed questions and skipping', () => {
  it('replaces a plan-duration question', () => {
    const asked = { question: '计划执行多久？', options: [{ label: '3天' }, { label: '长期' }] };
    expect(fixQuestions([asked], false)).toEqual([DURATION_QUESTION]);
  });

  it('takes free text from an account question', () => {
    expect(fixQuestions([q1], true)[0].allow_other).toBe(false);
  });

  it.each([
    [{ question: '是否基于以上研究结论创建抖音周期执行计划？', options: ['确认并创建执行计划', '继续补充信息', '只保留研究结论'].map((label) => ({ label })) }, false],
    [{ question: '生成选题与脚本时，是否需要口播？', options: [{ label: '要', value: 'businessplan:voiceover:required' }, { label: '不要', value: 'businessplan:voiceover:none' }] }, false],
    [q1, true],
  ])('skip offered %#', (question, offered) => expect(canSkip(question)).toBe(offered));
});

describe('draft', () => {
  beforeEach(() => localStorage.clear());

  it('restores choices and the index, clamped', () => {
    writeDraft('m:i', [q1, q2], { state: [state({ selected: [1] }), state({ skipped: true })], currentIndex: 7 });
    const draft = readDraft('m:i', [q1, q2]);
    expect([draft.state[0].selected, draft.state[1].skipped, draft.currentIndex]).toEqual([[1], true, 1]);
  });

  it('drops a draft written for other questions', () => {
    writeDraft('m:i', [q1, q2], { state: [state({ selected: [1] }), state({})], currentIndex: 1 });
    expect(readDraft('m:i', [q1, { ...q2, question: 'changed' }]).currentIndex).toBe(0);
  });

  it('ignores an unreadable draft', () => {
    localStorage.setItem('agent.chat.interruptDraft.m:i', '{broken');
    expect(readDraft('m:i', [q1]).state).toEqual([emptyAnswer()]);
  });
});

describe('number keys', () => {
  const input = document.createElement('input');
  const key = (extra: Partial<Parameters<typeof optionKey>[0]>) =>
    optionKey({ key: '2', ctrlKey: false, metaKey: false, altKey: false, shiftKey: false, target: document.body, ...extra }, 3);
  it.each([
    [{}, 1],
    [{ key: '9' }, null],
    [{ key: 'a' }, null],
    [{ ctrlKey: true }, null],
    [{ target: input }, null],
  ])('%o → %s', (extra, index) => expect(key(extra)).toBe(index));
});
