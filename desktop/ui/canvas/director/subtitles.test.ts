import { describe, expect, it } from 'vitest';
import { subtitleChunks, subtitleCues } from './cues';
import { buildSrt, srtTime } from './srt';
import { extractionMessage, subtitleFromAnswer } from './subtitleExtract';

describe('subtitle cues', () => {
  it('splits after sentence ends and times by length', () => {
    expect(subtitleCues('你好。我们走吧！', 5000)).toEqual([
      { startMs: 0, endMs: 1875, text: '你好。' },
      { startMs: 1875, endMs: 5000, text: '我们走吧！' },
    ]);
  });

  it.each([
    ['45 characters without breaks', 'a'.repeat(45), ['a'.repeat(20), 'a'.repeat(20), 'a'.repeat(5)]],
    ['cut after the last break in the window', '一二三四五，六七八九十一二三四五、六七八九十一二三', ['一二三四五，六七八九十一二三四五、', '六七八九十一二三']],
    ['lines and blank lines', '  第一行 \n\n\n第二行?还有', ['第一行', '第二行?', '还有']],
    ['ellipsis and half-width marks', '等等…真的!好', ['等等…', '真的!', '好']],
    ['nothing', ' \n ', []],
  ])('%s', (_name, text, chunks) => {
    expect(subtitleChunks(text)).toEqual(chunks);
  });

  it('ends the last cue exactly at the duration', () => {
    const cues = subtitleCues('一。二。三。', 1000);
    expect(cues.map((c) => [c.startMs, c.endMs])).toEqual([[0, 333], [333, 667], [667, 1000]]);
  });
});

describe('SRT', () => {
  it.each([
    [0, '00:00:00,000'],
    [1875, '00:00:01,875'],
    [3_723_004, '01:02:03,004'],
  ])('%i ms reads %s', (ms, text) => expect(srtTime(ms)).toBe(text));

  it('numbers cues across shots, shifted by the earlier shots, with a blank line between', () => {
    const srt = buildSrt([
      { subtitle: '你好。我们走吧！', durationMs: 5000 },
      { subtitle: '', durationMs: 4000 },
      { subtitle: '再见', durationMs: 2000 },
    ]);
    expect(srt).toBe(
      '1\n00:00:00,000 --> 00:00:01,875\n你好。\n\n2\n00:00:01,875 --> 00:00:05,000\n我们走吧！\n\n3\n00:00:09,000 --> 00:00:11,000\n再见\n',
    );
  });

  it('is empty without cues', () => expect(buildSrt([{ subtitle: ' ', durationMs: 5000 }])).toBe(''));
});

describe('subtitle extraction', () => {
  it('asks for the spoken lines after a blank line', () => {
    expect(extractionMessage('林夏:你好').split('\n').slice(-2)).toEqual(['', '林夏:你好']);
  });

  it.each([
    ['无', null],
    [' 「无」。 ', null],
    ['没有台词', null],
    ['None', null],
    ['N/A', null],
    ['好久不见。', '好久不见。'],
    ['无论如何', '无论如何'],
  ])('%j gives %j', (answer, subtitle) => expect(subtitleFromAnswer(answer)).toBe(subtitle));
});
