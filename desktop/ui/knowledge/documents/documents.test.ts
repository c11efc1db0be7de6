import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAutoSaver, type PageTexts } from './autosave';
import { exportFileName, exportHtml } from './exportHtml';
import { isLoadedImageAllowed, isLoadedLinkAllowed, isPromptImageAllowed, isPromptLinkAllowed } from './linkRules';
import { moveActive, slashEntries, slashQuery } from './slashMenu';

describe('insert menu', () => {
  it.each([
    ['/', ''], ['/ta', 'ta'], ['hello /x', 'x'], ['a/h', null], ['/z z', null], ['/ta-', null], ['\t/h_1', 'h_1'], ['text', null],
  ])('%j → query %j', (text, query) => expect(slashQuery(text)).toBe(query));

  it.each([
    ['ta', ['表格']],
    ['x', ['TeX 公式']],
    ['z', []],
    ['H', ['一级标题', '二级标题', '三级标题', '分割线']],
    ['', ['一级标题', '二级标题', '三级标题', '任务列表', '无序列表', '有序列表', '图片', '分割线', '表格', '代码块', 'TeX 公式']],
    ['标题', ['一级标题', '二级标题', '三级标题']],
  ])('query %j lists %j', (query, labels) => expect(slashEntries(query).map((e) => e.label)).toEqual(labels));

  it.each([[0, 1, 3, 1], [2, 1, 3, 0], [0, -1, 3, 2], [0, 1, 0, 0]] as const)('from %d by %d in %d → %d', (i, d, n, next) =>
    expect(moveActive(i, d, n)).toBe(next));
});

describe('addresses', () => {
  const defaultValidate = (url: string) => !/^\s*(javascript|vbscript|data):/i.test(url);
  it.each([
    ['https://a.cn/x', true, true], ['http://a.cn', true, true], ['mailto:a@b.cn', true, true], ['quillmar://page/1', true, true],
    ['javascript:alert(1)', false, false], [' java\tscript:alert(1)', false, true], ['#top', false, true], ['tel:123', false, true],
    ['./rel', false, true],
  ])('link %j: prompt %s, load %s', (url, prompt, load) => {
    expect(isPromptLinkAllowed(url)).toBe(prompt);
    expect(isLoadedLinkAllowed(url, defaultValidate)).toBe(load || /^quillmar:/.test(url));
  });

  it.each([
    ['https://a.cn/p.png', true, true], ['data:image/png;base64,AA', true, true], ['data:text/html,<b>', false, false],
    ['javascript:alert(1)', false, false], ['VBScript:x', false, false], ['/files/a.png', false, true], ['ftp://a/b.png', false, true],
  ])('image %j: prompt %s, load %s', (src, prompt, load) => {
    expect(isPromptImageAllowed(src)).toBe(prompt);
    expect(isLoadedImageAllowed(src)).toBe(load);
  });
});

describe('export', () => {
  it('escapes the title in <title> and <h1> and keeps the editor HTML', () => {
    const html = exportHtml('</title><script>x</script>', '<p>正文</p>');
    expect(html).toBe(
      '<!DOCTYPE html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>&lt;/title&gt;&lt;script&gt;x&lt;/script&gt;</title>\n</head>\n<body>\n' +
        '<h1>&lt;/title&gt;&lt;script&gt;x&lt;/script&gt;</h1>\n<p>正文</p>\n</body>\n</html>\n',
    );
    expect(exportHtml('  ', '')).toContain('<title>无标题</title>');
  });

  it.each([
    ['</title><script>x</script>', 'titlescriptxscript.html'], ['', '无标题.html'], ['///', '无标题.html'], ['季度:报告?', '季度报告.html'],
    ['a\u0007b', 'ab.html'], ['周报', '周报.html'],
  ])('%j is saved as %s', (title, name) => expect(exportFileName(title)).toBe(name));
});

describe('auto-save', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function saver(fail = false) {
    const sent: PageTexts[] = [];
    const states: string[] = [];
    const s = createAutoSaver({
      delayMs: 700,
      send: async (t) => {
        sent.push(t);
        if (fail) throw new Error('down');
      },
      onState: (id, state) => states.push(`${id}:${state}`),
    });
    return { s, sent, states };
  }

  it('a title and text typed within 700 ms are saved once, with the latest of both', async () => {
    const { s, sent, states } = saver();
    s.change({ pageId: 'p1', title: 'T', content: '<p></p>' });
    await vi.advanceTimersByTimeAsync(300);
    s.change({ pageId: 'p1', title: 'T', content: '<p>a</p>' });
    await vi.advanceTimersByTimeAsync(699);
    expect(sent).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(sent).toEqual([{ pageId: 'p1', title: 'T', content: '<p>a</p>' }]);
    expect(states.at(-1)).toBe('p1:saved');
  });

  it('switching pages within 700 ms sends the old page its own text at once, never the new one', async () => {
    const { s, sent } = saver();
    s.change({ pageId: 'p1', title: 'one', content: '<p>1</p>' });
    await vi.advanceTimersByTimeAsync(200);
    s.change({ pageId: 'p2', title: 'two', content: '<p>2</p>' });
    await vi.advanceTimersByTimeAsync(0);
    expect(sent).toEqual([{ pageId: 'p1', title: 'one', content: '<p>1</p>' }]);
    await vi.advanceTimersByTimeAsync(700);
    expect(sent.map((t) => `${t.pageId}=${t.title}`)).toEqual(['p1=one', 'p2=two']);
  });

  it('a flush before a restore sends the pending text, so no timer can later overwrite the restored version', async () => {
    const { s, sent } = saver();
    s.change({ pageId: 'p1', title: 'draft', content: '<p>old</p>' });
    await s.flush();
    expect(sent).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(2000);
    expect(sent).toHaveLength(1);
  });

  it('a failed save leaves the page unsaved and the next change retries', async () => {
    const { s, sent, states } = saver(true);
    s.change({ pageId: 'p1', title: 'a', content: '' });
    await vi.advanceTimersByTimeAsync(700);
    expect(states.at(-1)).toBe('p1:idle');
    s.change({ pageId: 'p1', title: 'ab', content: '' });
    await vi.advanceTimersByTimeAsync(700);
    expect(sent.map((t) => t.title)).toEqual(['a', 'ab']);
  });
});
