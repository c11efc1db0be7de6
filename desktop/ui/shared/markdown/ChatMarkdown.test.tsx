import { cleanup, render, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { connection } from '../../shell/session/connection';


beforeAll(() => connection.setBase('http://127.0.0.1:9', false));

import ChatMarkdown from './ChatMarkdown';

afterEach(cleanup);

const draw = (text: string, streaming = false) => render(<ChatMarkdown text={text} streaming={streaming} />).container;

describe('reply renderer', () => {
  it('shows raw HTML as text and never as elements', () => {
    const view = draw('before <img src=x onerror="alert(1)"> after');
    expect(view.querySelector('img')).toBeNull();
    expect(view.textContent).toContain('<img src=x onerror="alert(1)">');
  });

  it.each([
    ['[run](javascript:alert(1))'],
    ['[page](data:text/html,<b>x</b>)'],
    ['[v](vbscript:x)'],
  ])('gives %s no target', (text) => {
    const view = draw(text);
    expect(view.querySelector('a')).toBeNull();
  });

  it('opens web links in a new context without referrer', () => {
    const link = draw('[a](https://example.test/x)').querySelector('a');
    expect([link?.getAttribute('href'), link?.getAttribute('rel'), link?.getAttribute('target')]).toEqual([
      'https://example.test/x',
      'noopener noreferrer',
      '_blank',
    ]);
  });

  it('rewrites a remote-browser target but keeps the visible text', () => {
    const link = draw('the vnc page: http://box/vnc_lite.html').querySelector('a');
    expect(link?.textContent).toBe('http://box/vnc_lite.html');
    expect(link?.getAttribute('href')).toMatch(/^http:\/\/127\.0\.0\.1:9\/novnc\/6081\/vnc_lite\.html\?/);
  });

  it('keeps the start of a numbered list', () => {
    expect(draw('3. three\n4. four').querySelector('ol')?.getAttribute('start')).toBe('3');
  });

  it('turns inline code that is exactly a web address into a link', () => {
    expect(draw('see `https://example.test/a`').querySelector('a code')?.textContent).toBe('https://example.test/a');
    expect(draw('see `not a url`').querySelector('a')).toBeNull();
  });

  it.each([
    ['```text\nhello world, plain English\n```', 'code'],
    ['```text\n今天的文案 #好物 推荐\n```', 'copy'],
    ['```\n中文段落内容\n```', 'copy'],
    ['```copy\nEnglish copy\n```', 'copy'],
    ['```python\nprint(1)\n```', 'code'],
  ])('draws %j as %s', (text, kind) => {
    const view = draw(text);
    expect(Boolean(view.querySelector(kind === 'copy' ? '[data-copy-text]' : '[data-code-box]'))).toBe(true);
  });

  it('counts a copy-text card and marks its hashtags', () => {
    const view = draw('```text\n你好 世界 #好物\n```');
    expect(view.textContent).toContain('文案 · 7 字');
    expect(view.querySelector('[data-hashtag]')?.textContent).toBe('#好物');
  });

  it('highlights a registered language and draws an unknown one plain', () => {
    expect(draw('```python\ndef f():\n  return 1\n```').querySelector('.hljs-keyword')).not.toBeNull();
    const plain = draw('```brainfun\n+++\n```');
    expect(plain.querySelector('[class*="hljs-"]')).toBeNull();
    expect(plain.textContent).toContain('brainfun');
  });

  it('draws math', () => {
    expect(draw('$e^{i\\pi}+1=0$').querySelector('.katex')).not.toBeNull();
  });

  it.each([['$$\nx^2\n$$'], ['```math\nx^2\n```']])('draws %j as a display formula', (text) => {
    const view = draw(text);
    expect(view.querySelector('.katex-display')).not.toBeNull();
    expect(view.querySelector('pre')).toBeNull();
  });

  it('shows a formula KaTeX cannot take as its text, never as markup', () => {
    const view = draw('$\\frac{<img src=x onerror=alert(1)>$ and $\\href{javascript:alert(1)}{x}$');
    expect(view.querySelector('img')).toBeNull();
    expect(view.querySelector('a')).toBeNull();
  });

  it('draws a long finished reply first in part, then whole', async () => {
    const sections = Array.from({ length: 60 }, (_, n) => `## part ${n}\n\n${'words '.repeat(80)}`);
    const view = draw(sections.join('\n\n'));
    expect(view.textContent).toContain('part 0');
    expect(view.textContent).not.toContain('part 59');
    await waitFor(() => expect(view.textContent).toContain('part 59'));
  });

  it('draws a list that spans the first stretch of a long reply as one list', async () => {
    const items = Array.from({ length: 40 }, (_, n) => `- item ${n} ${'words '.repeat(10)}`).join('\n\n');
    const view = draw(`${'intro '.repeat(300)}\n\n${items}\n\n${'outro '.repeat(400)}`);
    await waitFor(() => expect(view.textContent).toContain('outro'));
    expect(view.querySelectorAll('ul')).toHaveLength(1);
    expect(view.querySelectorAll('li')).toHaveLength(40);
  });

  it('draws code and math of a long finished reply after its first frame', async () => {
    const sections = Array.from({ length: 60 }, (_, n) => `## part ${n}\n\n$x^${n}$ ${'words '.repeat(80)}`);
    const view = draw(['```python\ndef f():\n  return 1\n```', ...sections].join('\n\n'));
    expect(view.textContent).toContain('def f()');
    expect(view.querySelector('.hljs-keyword, .katex')).toBeNull();
    await waitFor(() => expect([view.querySelector('.hljs-keyword'), view.querySelector('.katex')]).not.toContain(null));
  });

  it('keeps a streamed reply whole and its drawn parts when the stream ends', () => {
    const text = Array.from({ length: 60 }, (_, n) => `## part ${n}\n\n- a\n\n- b ${'words '.repeat(40)}`).join('\n\n');
    const view = render(<ChatMarkdown text={text} streaming />);
    const heading = view.container.querySelector('[data-markdown] > div');
    view.rerender(<ChatMarkdown text={text} />);
    expect(view.container.textContent).toContain('part 59');
    expect(view.container.querySelectorAll('ul')).toHaveLength(60);
    expect(view.container.querySelector('[data-markdown] > div')).toBe(heading);
  });

  it.each([
    ['prose, lists, code, a table and math', ''],
    ['a footnote', 'see[^1]\n\n[^1]: the note\n\n'],
  ])('ends a streamed reply with %s exactly as the same text drawn finished', async (_, extra) => {
    const section = (n: number) =>
      `## part ${n}\n\n${'words '.repeat(30)}**bold ${n}**\n\n- a ${n}\n\n- b\n\n\`\`\`python\nprint(${n})\n\`\`\`\n\n| x | y |\n|---|---|\n| ${n} | 2 |\n\n$$\nx^${n}\n$$\n\n`;
    const text = extra + Array.from({ length: 12 }, (_, n) => section(n)).join('');
    const drawn = (container: HTMLElement) => container.querySelector('[data-markdown]')!.innerHTML.replace(/>\s+</g, '><').replace(/<div class="[^"]*content-visibility[^"]*">|<div>|<\/div>/g, '');
    const live = render(<ChatMarkdown text="" streaming />);
    for (let at = 37; at < text.length; at += 37) live.rerender(<ChatMarkdown text={text.slice(0, at)} streaming />);
    live.rerender(<ChatMarkdown text={text} />);
    const cold = render(<ChatMarkdown text={text} />);
    await waitFor(() => expect(drawn(cold.container)).toContain('part 11'));
    await waitFor(() => expect(drawn(live.container)).toBe(drawn(cold.container)));
  });

  it('resolves a footnote in a finished reply', () => {
    const view = draw('text[^1]\n\n[^1]: the note');
    expect(view.querySelector('a[href^="#user-content-fn"]')).not.toBeNull();
  });

  it('draws streamed text block by block with the tail repaired', () => {
    const view = draw('first **done**\n\nsecond **open', true);
    expect(Array.from(view.querySelectorAll('strong')).map((node) => node.textContent)).toEqual(['done', 'open']);
  });

  it('wraps tables in a scroll box', () => {
    expect(draw('| a | b |\n|---|---|\n| 1 | 2 |').querySelector('[data-table-scroll] table')).not.toBeNull();
  });
});
