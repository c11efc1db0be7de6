import { describe, expect, it, vi } from 'vitest';
import { createCalendarImporter, findCalendarBlock } from './calendar';
import { CALC_USAGE, MEMORY_GET_USAGE, MEMORY_SAVE_USAGE, MEMORY_USAGE, runSlashCommand } from './slash';
import {
  answerValue,
  chosenAccounts,
  completionText,
  isAccountQuestion,
  isContinuationReply,
  isNoAccountAnswer,
  isPlanQuestion,
  isVoiceOverQuestion,
  RESEARCH_KEPT,
  TASK_TREE_STARTED,
} from './shortVideo';

describe('slash commands', () => {
  const tools = (reply: unknown) => vi.fn(async () => reply);
  it.each([
    ['/calc', {}, CALC_USAGE, null],
    ['/calc   ', {}, CALC_USAGE, null],
    ['/calc 1+2', { result: 3 }, '🧮 1+2 = 3', ['calc', { expression: '1+2' }]],
    ['/calc 1/0', { error: '除数为零' }, '⚠️ 除数为零', ['calc', { expression: '1/0' }]],
    ['/memory save', {}, MEMORY_SAVE_USAGE, null],
    ['/memory save k', { result: '已保存' }, '🧠 已保存', ['mem_save', { key: 'k', value: '' }]],
    ['/mem save k a   b', { result: 'ok' }, '🧠 ok', ['mem_save', { key: 'k', value: 'a b' }]],
    ['/mem get', {}, MEMORY_GET_USAGE, null],
    ['/memory get k', { result: 'v' }, '🧠 k = v', ['mem_get', { key: 'k' }]],
    ['/memory get k', { error: '不存在' }, '⚠️ 不存在', ['mem_get', { key: 'k' }]],
    ['/memory list', { result: 'a, b' }, '🧠 a, b', ['mem_list', {}]],
    ['/memory list', { error: '失败' }, '失败', ['mem_list', {}]],
    ['/memory drop', {}, MEMORY_USAGE, null],
  ])('%j', async (input, reply, expected, called) => {
    const runTool = tools(reply);
    expect(await runSlashCommand(input, runTool)).toBe(expected);
    if (called) expect(runTool).toHaveBeenCalledWith(...called);
    else expect(runTool).not.toHaveBeenCalled();
  });

  it('leaves other inputs to the agent and reports thrown errors', async () => {
    expect(await runSlashCommand('/help me', tools({}))).toBeUndefined();
    expect(await runSlashCommand('hello /calc', tools({}))).toBeUndefined();
    expect(await runSlashCommand('/calc 2', () => Promise.reject(new Error('500 磁盘已满')))).toBe('⚠️ 500 磁盘已满');
  });
});

describe('calendar blocks', () => {
  it.each([
    ['x <ics-data filename="周会.ics">QU\n JD</ics-data> <ics-data filename="b.ics">Zg==</ics-data>', { filename: '周会.ics', dataB64: 'QUJD' }],
    [{ text: '<ics-data>QUJD</ics-data>' }, { filename: 'event.ics', dataB64: 'QUJD' }],
    ['<ics-data filename="a">QU*D</ics-data>', undefined],
    [{ ok: true }, undefined],
  ])('%j', (result, expected) => {
    expect(findCalendarBlock(result)).toEqual(expected);
  });

  it('imports one block once and only logs a failure', async () => {
    const importIcs = vi.fn(async () => {
      throw new Error('写 ICS 失败: x');
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const importer = createCalendarImporter();
    importer('<ics-data filename="a.ics">QUJD</ics-data>', importIcs);
    importer('<ics-data filename="a.ics">QU JD</ics-data>', importIcs);
    importer('<ics-data filename="b.ics">QUJD</ics-data>', importIcs);
    await vi.waitFor(() => expect(warn).toHaveBeenCalledTimes(2));
    expect(importIcs.mock.calls).toEqual([['QUJD', 'a.ics'], ['QUJD', 'b.ics']]);
    expect(warn.mock.calls[0][0]).toBe('[calendar] import_ics failed:');
    warn.mockRestore();
  });
});

describe('short-video dialogue', () => {
  const plan = { id: 'p', questions: [{ question: '是否基于以上研究结论创建抖音周期执行计划？', options: [{ label: '好', value: 'x' }] }] };
  const voice = { id: 'v', questions: [{ question: '生成选题与脚本时，是否需要口播？', options: [{ label: '要', value: 'businessplan:voiceover:required' }, { label: '不要', value: 'businessplan:voiceover:none' }] }] };
  const account = { id: 'a', question: '请选择要用来操作的「抖音」账号' };

  it('recognises the questions by their texts', () => {
    expect([isPlanQuestion(plan), isVoiceOverQuestion(plan), isAccountQuestion(plan)]).toEqual([true, false, false]);
    expect([isPlanQuestion(voice), isVoiceOverQuestion(voice)]).toEqual([false, true]);
    expect(isAccountQuestion(account)).toBe(true);
    expect(isAccountQuestion({ id: 'b', questions: [{ question: '触发抖音功能前,请选择本次要使用的可用抖音账号' }] })).toBe(true);
    expect(isAccountQuestion({ id: 'b', questions: [{ question: '触发抖音功能前，请选择本次要使用的可用抖音账号' }] })).toBe(false);
  });

  it.each([
    ['- 问题：确认并创建执行计划', '确认并创建执行计划'],
    ['第一行\n\n  -- 账号: acc1 \n  ', 'acc1'],
    ['以冒号结尾：', '以冒号结尾：'],
    ['a:b：c', 'c'],
  ])('answer value of %j', (answer, expected) => {
    expect(answerValue(answer)).toBe(expected);
  });

  it.each([
    ['', true],
    ['不需要绑定账号。', true],
    ['No-Account!', true],
    [' 不 绑定 ！', true],
    ['__skipped__', true],
    ['acc1', false],
  ])('no-account %j', (value, expected) => {
    expect(isNoAccountAnswer(value)).toBe(expected);
  });

  it('picks accounts by value or label, drops bind values and duplicates', () => {
    const options = [{ label: '主号', value: 'acc1' }, { label: '副号', value: 'acc2' }, { label: '去绑定', value: 'meeting:BIND_account' }];
    expect(chosenAccounts('主号、acc2，acc1,去绑定, 未知', options)).toEqual(['acc1', 'acc2']);
  });

  it.each([
    ['继续问答', true],
    ['只保留研究结论', true],
    ['继续吧', false],
  ])('continuation %j', (text, expected) => {
    expect(isContinuationReply(text)).toBe(expected);
  });

  it.each([
    [plan, '- q：只保留研究结论', RESEARCH_KEPT],
    [plan, 'businessplan:summary', RESEARCH_KEPT],
    [plan, '- 是否…？：businessplan:summary', RESEARCH_KEPT],
    [plan, '确认并创建执行计划', TASK_TREE_STARTED],
    [voice, 'x', TASK_TREE_STARTED],
    [account, 'acc1', TASK_TREE_STARTED],
    [{ id: 'o', question: '别的' }, 'x', undefined],
  ])('completion text %#', (interrupt, answer, expected) => {
    expect(completionText(interrupt, answer)).toBe(expected);
  });
});
