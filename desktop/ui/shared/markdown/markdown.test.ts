import { beforeAll, describe, expect, it } from 'vitest';
import { connection } from '../../shell/session/connection';


beforeAll(() => connection.setBase('http://127.0.0.1:9', false));

import { remoteBrowserForm } from '../../shell/api';
import { createBlockSplitter, documentBlocks, groupBlocks, groupPieces, splitBlocks } from './blocks';
import { cjkShare, visibleLength } from './cjk';
import { dropHalfTableRow, prepareMarkdown, repairStreamedText } from './prepare';
import { transformProse } from './prose';
import { allowedUrl, isRemoteBrowserLink, linkKind, mentionsVnc, readTopicLink } from './urlPolicy';

describe('character measures', () => {
  it.each([
    ['你好 世界', 4],
    ['a b\nc', 3],
    ['👍🏽x', 2],
  ])('%s has %i visible characters', (text, count) => expect(visibleLength(text)).toBe(count));

  it.each([
    ['hello world', 0],
    ['你好', 1],
    ['你好ab', 0.5],
    ['   ', 0],
  ])('CJK share of %j is %f', (text, share) => expect(cjkShare(text)).toBe(share));
});

describe('prose transformer', () => {
  const upper = (text: string) => text.toUpperCase();
  it.each([
    ['plain a', 'PLAIN A'],
    ['a `code b` c', 'A `code b` C'],
    ['a ``x ` y`` b', 'A ``x ` y`` B'],
    ['a\n```js\nlet x\n```\nb', 'A\n```js\nlet x\n```\nB'],
    ['a\n~~~\nopen to the end', 'A\n~~~\nopen to the end'],
    ['a\n````\n```\nstill\n````\nb', 'A\n````\n```\nstill\n````\nB'],
    ['unmatched `tick', 'UNMATCHED `TICK'],
  ])('%j → %j', (text, expected) => expect(transformProse(text, upper)).toBe(expected));
});

describe('streaming repair', () => {
  it.each([
    ['| a | b |\n|---|---|\n| 1 | 2 |\n| 3', '| a | b |\n|---|---|\n| 1 | 2 |'],
    ['```\n| inside a fence', '```\n| inside a fence'],
    ['text', 'text'],
  ])('half table row %j', (text, expected) => expect(dropHalfTableRow(text)).toBe(expected));

  it.each([
    ['some **bold', 'some **bold**'],
    ['a `code', 'a `code`'],
    ['see [the page](http://127.0.0.1/x', 'see the page'],
  ])('repairs %j', (text, expected) => expect(repairStreamedText(text)).toBe(expected));

  it('repairs only streamed text', () => {
    expect(prepareMarkdown('some **bold')).toBe('some **bold');
    expect(prepareMarkdown('some **bold', { streaming: true })).toBe('some **bold**');
  });
});

describe('block splitting', () => {
  it.each([
    ['a\n\nb', ['a', 'b']],
    ['a\n\n\n\nb\nc', ['a', 'b\nc']],
    ['```\nx\n\ny\n```\n\nz', ['```\nx\n\ny\n```', 'z']],
    ['$$\na\n\nb\n$$\n\nc', ['$$\na\n\nb\n$$', 'c']],
    ['', []],
  ])('%j', (text, blocks) => expect(splitBlocks(text)).toEqual(blocks));

  it('cuts a growing text as it cuts the whole, at every length', () => {
    const text = 'intro\n\n```js\nx\n\ny\n```\n\n$$\na\n\nb\n$$\n\n- one\n\n- two\n\nend';
    const split = createBlockSplitter();
    for (let length = 0; length <= text.length; length++) {
      const whole = splitBlocks(text.slice(0, length));
      const { settled, tail } = split(text.slice(0, length));
      expect([...settled, ...(tail === undefined ? [] : [tail])]).toEqual(whole);
    }
  });

  it('keeps its finished blocks while the text grows and starts again when it is replaced', () => {
    const split = createBlockSplitter();
    const first = split('a\n\nb').settled;
    expect(split('a\n\nbc').settled).toBe(first);
    expect(split('x\n\ny')).toEqual({ settled: ['x'], tail: 'y' });
  });
});

describe('finished text in parts', () => {
  it.each([
    ['a\n\nb', ['a', 'b']],
    ['1. a\n\n1. b\n\ntext', ['1. a\n\n1. b', 'text']],
    ['- a\n\n  more of a\n\n- b', ['- a\n\n  more of a\n\n- b']],
    ['para\n\n- a', ['para', '- a']],
    ['see [x]\n\n[x]: https://a.test', ['see [x]\n\n[x]: https://a.test']],
    ['note[^1]\n\n[^1]: text', ['note[^1]\n\n[^1]: text']],
  ])('%j', (text, parts) => expect(documentBlocks(text)).toEqual(parts));

  it('joins neighbours up to a size and keeps an oversized piece alone', () => {
    expect(groupBlocks(['aa', 'bb', 'cccccccc', 'd'], 8)).toEqual(['aa\n\nbb', 'cccccccc', 'd']);
  });

  it('groups a growing list of pieces as it groups the whole', () => {
    const pieces = ['aa', 'bb', 'cccccccc', 'd', 'ee', 'f'];
    const whole = groupPieces(pieces, 8);
    for (let count = 1; count <= pieces.length; count++) {
      const groups = groupPieces(pieces.slice(0, count), 8);
      expect(groups.slice(0, -1)).toEqual(whole.slice(0, groups.length - 1));
    }
  });
});

describe('URL policy', () => {
  it.each([
    ['javascript:alert(1)', 'href', undefined],
    ['vbscript:x', 'href', undefined],
    ['data:text/html,<b>', 'href', undefined],
    ['data:image/png;base64,AA', 'href', undefined],
    ['data:image/png;base64,AA', 'src', 'data:image/png;base64,AA'],
    ['data:text/html,<b>', 'src', undefined],
    ['file:abc', 'href', 'file:abc'],
    ['file:abc', 'src', 'file:abc'],
    ['blob:http://127.0.0.1/x', 'src', 'blob:http://127.0.0.1/x'],
    ['blob:http://127.0.0.1/x', 'href', undefined],
    ['quillmar-topic:t1?agent=a', 'href', 'quillmar-topic:t1?agent=a'],
    ['/app/demo/?x=1', 'href', '/app/demo/?x=1'],
    ['relative/page', 'href', undefined],
    ['https://example.test/', 'href', 'https://example.test/'],
  ] as const)('%s as %s → %s', (url, key, expected) => expect(allowedUrl(url, key)).toBe(expected));

  it.each([
    ['https://a.test', 'external'],
    ['mailto:a@b.test', 'mailto'],
    ['quillmar-topic:t', 'topic'],
    ['file-ref:9', 'file'],
    ['/app/x/', 'app'],
    ['relative', 'none'],
    ['#user-content-fn-1', 'anchor'],
    ['#a b', 'none'],
    [undefined, 'none'],
  ] as const)('%s is a %s link', (href, kind) => expect(linkKind(href)).toBe(kind));

  it.each([
    ['quillmar-topic:t%201?agent=a%2Fb', { topicId: 't 1', agentId: 'a/b' }],
    ['quillmar-topic:t1', { topicId: 't1', agentId: '' }],
    ['quillmar-topic:%E0%A4%A?agent=a', null],
    ['quillmar-topic:', null],
  ])('topic link %s', (href, expected) => expect(readTopicLink(href)).toEqual(expected));
});

describe('remote-browser links', () => {
  it.each([
    ['http://box:6081/vnc.html', 'open http://box:6081/vnc.html', true],
    ['http://box:6081/vnc.html', 'no mention here', false],
    ['http://box:6100/page', 'vnc at port 6100', false],
    ['http://box/vnc_lite.html', 'the vnc page', true],
    ['http://box/other.html', 'the vnc page', false],
  ])('%s in %j → %s', (href, text, expected) => expect(isRemoteBrowserLink(href, mentionsVnc(text))).toBe(expected));

  it('builds the form for an address the rule above accepted', () => {
    const target = remoteBrowserForm('http://box/vnc_lite.html');
    expect(target.startsWith('http://127.0.0.1:9/novnc/6081/vnc_lite.html?')).toBe(true);
  });
});
