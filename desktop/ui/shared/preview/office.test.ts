import { zipSync, strToU8 } from 'fflate';
import { describe, expect, it } from 'vitest';
import { parseCsv, decodeCsv } from './csv';
import { cleanStyleText, loadPurifier, sanitizeOffice } from './sanitize';
import { readSlideTexts } from './slideTexts';

describe('office sanitising', () => {
  it('keeps text, web links and inline images, drops everything active or outside', async () => {
    const box = document.createElement('div');
    box.innerHTML = [
      '<p style="background:url(https://foreign.test/x.png);color:red">正文</p>',
      '<a href="javascript:alert(1)">坏链接</a><a href="https://ok.test/">好链接</a>',
      '<img src="https://foreign.test/a.png"><img src="data:image/png;base64,AA==">',
      '<script>window.bad=1</script><iframe src="https://foreign.test"></iframe><form><input></form>',
      '<style>@import url(https://foreign.test/a.css); .x{background:url("https://foreign.test/b.png")}</style>',
    ].join('');
    sanitizeOffice(await loadPurifier(), box);
    const html = box.innerHTML;
    expect(html).not.toMatch(/foreign\.test|javascript:|<script|<iframe|<form|<input/);
    expect(box.textContent).toContain('正文');
    const links = [...box.querySelectorAll('a')];
    expect(links.map((link) => link.getAttribute('href'))).toEqual([null, 'https://ok.test/']);
    expect([links[1]!.target, links[1]!.rel]).toEqual(['_blank', 'noopener noreferrer']);
    expect([...box.querySelectorAll('img')].map((img) => img.getAttribute('src'))).toEqual([null, 'data:image/png;base64,AA==']);
  });

  it('cleans style text', () => {
    expect(cleanStyleText('@import "a.css"; a{b:url(data:image/png;base64,AA)} c{d:url( http://x )}')).toBe(' a{b:url(data:image/png;base64,AA)} c{d:none}');
  });
});

describe('slide texts', () => {
  it('reads slides in numeric order with their trimmed runs', () => {
    const slide = (texts: string[]) => strToU8(`<p:sld>${texts.map((text) => `<a:r><a:t>${text}</a:t></a:r>`).join('')}</p:sld>`);
    const deck = zipSync({
      'ppt/slides/slide10.xml': slide(['十']),
      'ppt/slides/slide2.xml': slide([' 二 ', '  ', 'A &amp; B', '<![CDATA[<b>&amp;</b>]]>!']),
      'ppt/slides/slide1.xml': slide([]),
      'ppt/slideLayouts/slideLayout1.xml': slide(['版式']),
    });
    expect(readSlideTexts(deck)).toEqual({
      ok: true,
      slides: [
        { page: 1, texts: [] },
        { page: 2, texts: ['二', 'A & B', '<b>&amp;</b>!'] },
        { page: 10, texts: ['十'] },
      ],
    });
  });

  it('refuses a package with too many entries as too large', () => {
    const entries = Object.fromEntries(Array.from({ length: 10_001 }, (_, index) => [`f${index}`, new Uint8Array()]));
    expect(readSlideTexts(zipSync(entries))).toEqual({ ok: false, tooLarge: true });
  });
});

describe('csv', () => {
  it('reads quotes, doubled quotes, CRLF and a BOM', () => {
    expect(parseCsv('\ufeffa,"b,1","say ""hi"""\r\n"multi\nline",2,\n').rows).toEqual([
      ['a', 'b,1', 'say "hi"'],
      ['multi\nline', '2', ''],
    ]);
  });

  it('stops at the row limit and says so', () => {
    expect(parseCsv('1\n2\n3\n', 2)).toEqual({ rows: [['1'], ['2']], more: true });
    expect(parseCsv('1\n2', 2)).toEqual({ rows: [['1'], ['2']], more: false });
  });

  it('decodes GBK exports when the bytes are not UTF-8', () => {
    // "城市" in GBK
    expect(decodeCsv(new Uint8Array([0xb3, 0xc7, 0xca, 0xd0]))).toBe('城市');
    expect(decodeCsv(new TextEncoder().encode('城市'))).toBe('城市');
  });
});

describe('slide size in the viewer', () => {
  it.each([
    [1000, { width: 968, height: 545 }],
    [352, { width: 320, height: 180 }],
    [0, { width: 320, height: 180 }],
  ])('%d px available → %j', async (available, size) => {
    const { slideSize } = await import('./views/SlideDeck');
    expect(slideSize(available)).toEqual(size);
  });
});
