import { describe, expect, it } from 'vitest';
import {
  DEFAULT_RECOMMENDED_REASON,
  INVALID_INTERRUPT_TEXT,
  bindAccountGuide,
  detectTrailingQuestions,
  extractAskUser,
  isPlanConfirmation,
  isVoiceOverChoice,
  normalizeQuestion,
  prerequisiteRetryAnswer,
  readAnswers,
  readInterrupt,
  reflowText,
  writeAnswers,
} from './index';

const opts = (...labels: string[]) => labels.map((label) => ({ label }));

describe('normalizeQuestion', () => {
  it('recommends the first option with the default reason, but nothing under the confirmation header', () => {
    expect(normalizeQuestion({ question: ' 选哪个？ ', header: '方向', options: opts('A', ' ', 'B') })).toEqual({
      question: '选哪个？',
      header: '方向',
      options: opts('A', 'B'),
      recommended_option: 'A',
      recommended_reason: DEFAULT_RECOMMENDED_REASON,
      allow_other: true,
    });
    const confirmation = normalizeQuestion({ question: '执行吗', header: ' 执行确认 ', options: opts('是', '否') });
    expect(confirmation.recommended_option).toBeUndefined();
    expect(confirmation.recommended_reason).toBeUndefined();
  });

  it.each([
    ['a named option', { recommended_option: ' B ', recommended_reason: ' 因为 ' }, 'B', '因为'],
    ['an unknown option falls back to the first', { recommended_option: 'Z' }, 'A', DEFAULT_RECOMMENDED_REASON],
  ])('recommends %s', (_name, extra, option, reason) => {
    const q = normalizeQuestion({ question: 'q', options: opts('A', 'B'), ...extra });
    expect([q.recommended_option, q.recommended_reason]).toEqual([option, reason]);
  });

  it.each([
    ['触发抖音功能前，请选择可用抖音账号', undefined, false],
    ['选择要绑定到应用的抖音账号', undefined, false],
    ['请选择要用来操作的「小红书」账号', undefined, false],
    ['普通问题', undefined, true],
    ['普通问题', false, false],
  ])('allow_other for %s', (question, given, expected) => {
    expect(normalizeQuestion({ question, options: opts('a'), allow_other: given }).allow_other).toBe(expected);
  });

  it('keeps allow_other as given without options', () => {
    expect(normalizeQuestion({ question: 'q', allow_other: false }).allow_other).toBe(false);
    expect(normalizeQuestion({ question: 'q' })).toEqual({ question: 'q' });
  });

  it.each([
    [{ label: ' 去授权 ', url: 'https://a.test/x', account_id: ' 1 ', app_id: ' app ', direct: true }, { label: '去授权', url: 'https://a.test/x', account_id: '1', app_id: 'app', direct: true }],
    [{ label: 'x', url: 'https://a.test', account_id: '1', direct: 'yes' }, { label: 'x', url: 'https://a.test/' }],
    [{ label: 'x', url: 'javascript:alert(1)' }, undefined],
    [{ label: ' ', url: 'https://a.test' }, undefined],
  ])('link %j', (link, expected) => {
    expect(normalizeQuestion({ question: 'q', link }).link).toEqual(expected);
  });
});

describe('readInterrupt', () => {
  it.each([
    ['empty question text', { questions: [{ question: ' ' }] }],
    ['empty list', { questions: [] }],
    ['bad header', { questions: [{ question: 'q', header: 3 }] }],
    ['option without label', { questions: [{ question: 'q', options: [{ value: 'v' }] }] }],
    ['JSON text question', { question: '{"a":1}' }],
    ['nothing', {}],
  ])('%s is invalid', (_name, interrupt) => {
    expect(readInterrupt(interrupt)).toEqual({ questions: [], error: INVALID_INTERRUPT_TEXT });
  });

  it('normalises listed questions and keeps a plain question untrimmed', () => {
    expect(readInterrupt({ questions: [{ question: ' q ', options: [{ label: 'a', value: 'v' }] }] }).questions[0]).toMatchObject({
      question: 'q',
      recommended_option: 'a',
    });
    expect(readInterrupt({ question: ' 继续吗？ ' })).toEqual({ questions: [{ question: ' 继续吗？ ' }] });
  });
});

describe('extractAskUser', () => {
  it('takes the first fenced call that yields questions and removes its block', () => {
    const reply = [
      '先看一下：',
      '```json\n{"tool":"other"}\n```',
      '',
      '',
      '```json',
      '{"tool":"ask_user","parameters":{"question":"选平台","options":["抖音",{"label":"快手","value":"ks","description":"d"}],"recommendedOption":"快手"}}',
      '```',
      '',
      '',
      '',
      '谢谢',
    ].join('\n');
    const result = extractAskUser(reply)!;
    expect(result.questions).toEqual([
      {
        question: '选平台',
        options: [{ label: '抖音' }, { label: '快手', value: 'ks', description: 'd' }],
        multi_select: false,
        allow_other: true,
        recommended_option: '快手',
        recommended_reason: DEFAULT_RECOMMENDED_REASON,
      },
    ]);
    expect(result.text).toBe('先看一下：\n```json\n{"tool":"other"}\n```\n\n谢谢');
  });

  it.each([
    ['function call with text arguments', { function: { name: 'ask_user', arguments: '{"question":"A?"}' } }, ['A?']],
    ['a questions list', { name: 'ask_user', arguments: { questions: [{ title: 'T1' }, { label: '' }, { question: 'Q2' }] } }, ['T1', 'Q2']],
    ['options holding questions', { tool: 'ask_user', options: [{ title: '风格', choices: ['x'] }, { key: 'k', question: '时长' }] }, ['风格', '时长']],
    ['options only', { tool: 'ask_user', options: ['a', 'b'] }, ['请选择']],
    ['unparsable text arguments', { tool: 'ask_user', arguments: 'nope' }, null],
  ])('%s', (_name, call, questions) => {
    const result = extractAskUser('```\n' + JSON.stringify(call) + '\n```');
    expect(result ? result.questions.map((q) => q.question) : null).toEqual(questions);
  });

  it('ignores texts that never mention the tool', () => {
    expect(extractAskUser('```json\n{"name":"x"}\n```')).toBeNull();
  });
});

describe('detectTrailingQuestions', () => {
  it.each([
    ['a question after the body', '这是分析结果。\n\n你希望用哪种风格？', { body: '这是分析结果。', questions: '你希望用哪种风格？' }],
    [
      'a lead-in and a list',
      '报告已完成。\n\n请确认以下信息：\n\n1. 你的预算\n2. 上线时间',
      { body: '报告已完成。', questions: '请确认以下信息：\n\n1. 你的预算\n2. 上线时间' },
    ],
    [
      'list questions and a short closing line',
      '方案如下。\n\n需要你补充：\n- 目标人群？\n- 预算？\n\n谢谢',
      { body: '方案如下。', questions: '需要你补充：\n- 目标人群？\n- 预算？\n\n谢谢' },
    ],
    ['a single question paragraph', '你想要哪种？', null],
    ['not addressed to the user', '结果如下。\n\n这样可以吗？', null],
    ['a long paragraph after the question', `前文。\n\n你确定吗？\n\n${'很长的总结'.repeat(20)}`, null],
    ['code in the section', '前文。\n\n你要运行吗？\n```\nls\n```', null],
  ])('%s', (_name, reply, expected) => {
    expect(detectTrailingQuestions(reply)).toEqual(expected);
  });
});

describe('answered-questions bullet form', () => {
  it('round-trips answers with multi-line questions and recommendations', () => {
    const answers = [
      { question: '目标平台是什么？\n（可多选）', parts: [{ text: '抖音' }, { text: '快手', recommended: true }] },
      { question: '是否需要口播', parts: [{ text: '需要' }] },
    ];
    const text = writeAnswers(answers);
    expect(text).toBe('- 目标平台是什么？\n  （可多选）：抖音、快手（推荐）\n- 是否需要口播：需要');
    expect(readAnswers(text)).toEqual([
      { question: '目标平台是什么？\n（可多选）', parts: [{ text: '抖音', recommended: false }, { text: '快手', recommended: true }] },
      { question: '是否需要口播', parts: [{ text: '需要', recommended: false }] },
    ]);
  });

  it('reads the separator after a question mark and a bracketed remark', () => {
    expect(readAnswers('- 风格：时长？（单位：秒）：15、30（推荐）')).toEqual([
      { question: '风格：时长？（单位：秒）', parts: [{ text: '15', recommended: false }, { text: '30', recommended: true }] },
    ]);
  });

  it.each([
    ['no bullet', '目标？：a'],
    ['no separator', '- 目标是什么'],
    ['separator at the start', '- ：a'],
    ['no question words', '- 名字：张三'],
  ])('rejects %s', (_name, text) => {
    expect(readAnswers(text)).toBeNull();
  });
});

describe('markers', () => {
  it('recognises the plan confirmation and the voice-over choice', () => {
    expect(
      isPlanConfirmation({ question: '是否基于以上研究结论创建抖音周期执行计划？', options: opts('确认并创建执行计划', '继续补充信息', '只保留研究结论') }),
    ).toBe(true);
    expect(isPlanConfirmation({ question: '是否基于以上研究结论创建抖音周期执行计划？', options: opts('确认并创建执行计划') })).toBe(false);
    const voice = { question: '生成选题与脚本时，是否需要口播？', options: [{ label: '要', value: 'businessplan:voiceover:required' }, { label: '不要', value: 'businessplan:voiceover:none' }] };
    expect(isVoiceOverChoice(voice)).toBe(true);
    expect(isVoiceOverChoice({ ...voice, question: '要口播吗？' })).toBe(false);
  });

  it('writes the prerequisite retry answer', () => {
    const questions = [{ question: 'a' }, { question: '缺少素材', options: [{ label: '重试', value: 'businessplan:prerequisite:retry' }] }];
    expect(prerequisiteRetryAnswer(questions)).toBe('- 缺少素材：businessplan:prerequisite:retry');
    expect(prerequisiteRetryAnswer([{ question: 'a' }])).toBeNull();
  });

  it('finds the platform and its app for the binding guide', () => {
    const apps = [{ id: 1, platform: 'douyin' }, { id: 2, manifest: { platform: '小红书' } }];
    const question = '请选择要用来操作的「抖音」账号，或请选择要用来操作的「小红书」账号';
    expect(bindAccountGuide(question, 'meeting:bind_account_guide', apps)).toEqual({ platform: '小红书', app: apps[1] });
    expect(bindAccountGuide(question, 'other', apps)).toBeNull();
  });
});

describe('reflowText', () => {
  it('leaves a short plain line alone', () => {
    expect(reflowText('完成了。')).toBeNull();
    expect(reflowText('第一句。第二句。')).toBeNull();
  });

  it('turns a long sentence chain into a list with code references', () => {
    const chain = `读取配置文件 app.config.json 并校验字段。${'检查每个节点的输入参数是否完整'.repeat(6)}；调用 file:<abc123> 生成摘要；最后汇总结果（包括耗时；错误）。`;
    expect(reflowText(chain)).toBe(
      [
        '- 读取配置文件 `app.config.json` 并校验字段。',
        `- ${'检查每个节点的输入参数是否完整'.repeat(6)}`,
        '- 调用 `file:<abc123>` 生成摘要',
        '- 最后汇总结果（包括耗时；错误）。',
      ].join('\n'),
    );
  });

  it('opens a squeezed table and turns tables into bold rows', () => {
    const squeezed = '进度如下 | 序号 | 任务 | 状态 | |---|---|---| | 1 | 写稿 | 完成 | | 2 | 剪辑 | |';
    expect(reflowText(squeezed)).toBe(['进度如下\\', '**序号 1**', '- 任务：写稿', '- 状态：完成', '', '**序号 2**', '- 任务：剪辑'].join('\n'));
  });

  it('joins plain lines with hard breaks and lists lone table rows', () => {
    expect(reflowText('**标题**\n第一行\n第二行\n| a | b |')).toBe('**标题**\\\n第一行\\\n第二行\n- a · b');
  });
});
