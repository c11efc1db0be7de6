import { describe, expect, it } from 'vitest';
import { acceptsFreeReply, freeAnswer, optionAnswer, waitingQuestion } from './waitingQuestion';

const ask = JSON.stringify({
  questions: [
    { header: '确认发布渠道', question: '发到哪里？', options: [{ label: '公众号', value: 'wechat' }, { label: '小红书' }], allow_other: true },
    { question: '第二个问题' },
  ],
});

describe('waiting question', () => {
  it('reads the first ask-user question from the context', () => {
    const question = waitingQuestion(undefined, ask)!;
    expect([question.header, question.question, question.options!.map(optionAnswer), acceptsFreeReply(question)]).toEqual([
      '确认发布渠道',
      '发到哪里？',
      ['wechat', '小红书'],
      true,
    ]);
  });

  it('prefers the live store, takes plain text, and ignores blanks', () => {
    expect(waitingQuestion({ question: '现场问题' }, ask)?.question).toBe('现场问题');
    expect(waitingQuestion(undefined, '继续吗？')).toEqual({ question: '继续吗？' });
    expect(waitingQuestion(undefined, '{broken')).toEqual({ question: '{broken' });
    expect(waitingQuestion(undefined, '  ')).toBeNull();
    expect(waitingQuestion(undefined, undefined)).toBeNull();
  });

  it('free replies are trimmed and never blank', () => {
    expect([freeAnswer('  好的 '), freeAnswer(' \n ')]).toEqual(['好的', null]);
    expect(acceptsFreeReply({ question: 'q', options: [{ label: 'a' }], allow_other: false })).toBe(false);
  });
});

describe('question links', () => {
  it.each([
    ['https://example.com/a', true],
    ['http://127.0.0.1:8080/', true],
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    ['not a url', false],
  ])('%s', async (url, safe) => {
    const { safeLink } = await import('./Drawer');
    expect(safeLink(url)).toBe(safe);
  });
});
