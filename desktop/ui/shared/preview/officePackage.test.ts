// @vitest-environment node
import { strToU8, zipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { readZipTexts } from '../zip';
import { cleanOfficePackage, dropOutsideTargets, escapeSlideText } from './officePackage';

const rel = (id: string, type: string, target: string, external = false) =>
  `<Relationship Id="${id}" Type="http://schemas/relationships/${type}" Target="${target}"${external ? ' TargetMode="External"' : ''}/>`;

describe('office package cleaning', () => {
  it.each([
    ['an outside picture loses its target', rel('a', 'image', 'http://outside.invalid/p.png', true), rel('a', 'image', '', true)],
    ['an outside video loses its target', rel('a', 'video', 'https://outside.invalid/v.mp4', true), rel('a', 'video', '', true)],
    ['a packaged picture stays', rel('a', 'image', '../media/p.png'), rel('a', 'image', '../media/p.png')],
    ['a link stays for the sanitising pass', rel('a', 'hyperlink', 'javascript:x', true), rel('a', 'hyperlink', 'javascript:x', true)],
  ])('%s', (_name, relationship, kept) => {
    expect(dropOutsideTargets(`<Relationships>${relationship}</Relationships>`)).toBe(`<Relationships>${kept}</Relationships>`);
  });

  it.each([
    ['<a:t><![CDATA[<img src=x onerror=y>]]>!</a:t>', '<a:t>&lt;img src=x onerror=y&gt;!</a:t>'],
    ['<a:t xml:space="preserve">A <![CDATA[& B]]></a:t>', '<a:t xml:space="preserve">A &amp; B</a:t>'],
    ['<a:t>&lt;b&gt; &amp;</a:t>', '<a:t>&lt;b&gt; &amp;</a:t>'],
    ['<a:tbl><a:t>plain</a:t></a:tbl>', '<a:tbl><a:t>plain</a:t></a:tbl>'],
  ])('slide text %s is text when read as HTML', (xml, escaped) => {
    expect(escapeSlideText(xml)).toBe(escaped);
  });

  it('rewrites only relationships and slide parts, under the zip guard', () => {
    const bytes = zipSync({
      'ppt/slides/slide1.xml': strToU8('<a:t><![CDATA[<b>]]></a:t>'),
      'ppt/slides/_rels/slide1.xml.rels': strToU8(`<Relationships>${rel('a', 'image', 'http://o.invalid/x', true)}</Relationships>`),
      'ppt/media/notes.xml': strToU8('<a:t><![CDATA[<b>]]></a:t>'),
    });
    const cleaned = cleanOfficePackage(bytes);
    expect(cleaned.ok).toBe(true);
    const texts = readZipTexts(cleaned.ok ? cleaned.value : new Uint8Array(), () => true);
    expect(texts.ok && Object.fromEntries(texts.value)).toEqual({
      'ppt/slides/slide1.xml': '<a:t>&lt;b&gt;</a:t>',
      'ppt/slides/_rels/slide1.xml.rels': `<Relationships>${rel('a', 'image', '', true)}</Relationships>`,
      'ppt/media/notes.xml': '<a:t><![CDATA[<b>]]></a:t>',
    });
    const crowded = zipSync(Object.fromEntries(Array.from({ length: 10_001 }, (_, index) => [`f${index}`, new Uint8Array()])));
    expect(cleanOfficePackage(crowded)).toEqual({ ok: false, error: 'too-many-entries' });
  });
});
