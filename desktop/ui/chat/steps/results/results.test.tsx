import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { citationFallback, readChart, readCitations, readDiff, readTable, readWebPreview } from './read';
import { ResultView } from './ResultView';

afterEach(cleanup);

describe('result readers', () => {
  it('citations: title, else source, else the fragment number; score with two decimals', () => {
    const result = JSON.stringify({ summary: '找到 3 段', citations: [{ title: 'A', score: 0.876, snippet: 's', source: 'a.pdf' }, { source: 'b.pdf' }, { score: 'high' }] });
    expect(readCitations(result)).toEqual({
      summary: '找到 3 段',
      citations: [
        { title: 'A', score: '0.88', snippet: 's', source: 'a.pdf' },
        { title: 'b.pdf', score: '', snippet: '', source: 'b.pdf' },
        { title: '片段 3', score: '', snippet: '', source: '' },
      ],
    });
  });

  it.each([
    ['summary without citations', { summary: '只有摘要' }, '只有摘要'],
    ['neither', { other: 1 }, '{\n  "other": 1\n}'],
    ['plain text', '不是 JSON', '不是 JSON'],
  ])('citation fallback: %s', (_, result, expected) => {
    expect(readCitations(result)).toBeNull();
    expect(citationFallback(result)).toBe(expected);
  });

  it('web preview: tags stripped, white space collapsed, 300 characters; title falls back to the URL then "网页"', () => {
    const long = `<p>${'字'.repeat(400)}</p>`;
    const preview = readWebPreview({ url: 'https://a.test/', status: 200, text: `<b>粗</b>\n\n  体 ${long}` });
    expect(preview.title).toBe('https://a.test/');
    expect(preview.status).toBe('200');
    expect(preview.excerpt.startsWith('粗 体 字')).toBe(true);
    expect(Array.from(preview.excerpt)).toHaveLength(300);
    expect(readWebPreview('garbage').title).toBe('网页');
  });

  it.each([
    ['columns from the first row', { rows: [{ a: 1, b: 'x' }, { a: 2, c: true }] }, ['a', 'b']],
    ['no rows', { rows: [] }, null],
    ['rows that are not records', { rows: [1, 2] }, null],
  ])('table: %s', (_, result, columns) => {
    expect(readTable(result)?.columns ?? null).toEqual(columns);
  });

  it.each([
    ['data list, max 4', { data: [{ label: 'a', value: 4 }, { name: 'b', value: 2 }] }, [['a', 70], ['b', 35]]],
    ['labels and values', { labels: ['x', 'y'], values: [0.5, 0.25] }, [['x', 35], ['y', 17.5]]],
    ['non-numbers dropped', { data: [{ label: 'a', value: '3' }, { label: 'b', value: 2 }] }, [['b', 70]]],
    ['nothing numeric', { data: [{ label: 'a' }] }, null],
  ])('chart: %s (max at least 1)', (_, result, expected) => {
    const bars = readChart(result);
    expect(bars?.map((bar) => [bar.label, bar.width]) ?? null).toEqual(expected);
  });

  it('diff lines by their first character', () => {
    expect(readDiff('+a\n-b\n c').map((line) => line.change)).toEqual(['added', 'removed', 'same']);
  });
});

describe('result view fallbacks', () => {
  it.each([
    ['table', 'not json', 'not json'],
    ['chart', { text: '图表说明' }, '图表说明'],
    ['search', { none: true }, '{\n  "none": true\n}'],
    ['image', { url: 'javascript:alert(1)', text: '图片说明' }, '图片说明'],
    ['sandbox-preview', { text: '沙箱结果' }, '沙箱结果'],
    [null, '{"text":"纯文本<ics-data>x</ics-data>"}', '纯文本'],
  ])('%s draws its text when the shape is wrong', (kind, result, text) => {
    const { container } = render(<ResultView kind={kind} result={result} />);
    expect(container.textContent).toBe(text);
  });

  it('draws a web preview card and a table', () => {
    render(<ResultView kind="web-preview" result={{ url: 'https://a.test/', title: '页面', text: '正文' }} />);
    expect(screen.getByText('页面')).toBeTruthy();
    cleanup();
    render(<ResultView kind="table" result={{ rows: [{ 名称: '甲', 数量: 2 }] }} />);
    expect(screen.getByRole('columnheader', { name: '数量' })).toBeTruthy();
    expect(screen.getByRole('cell', { name: '甲' })).toBeTruthy();
  });
});
