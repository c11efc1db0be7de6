import { describe, expect, it } from 'vitest';
import { CARET, DEFAULT_PLACEHOLDER, exampleFrame, EXAMPLE_PROMPTS, TAB_HINT } from './examplePrompts';
import { admit } from '../chat';
import { isHomeImage, planHomeSend, stageScale } from './homeSend';
import { backspaceMention, mentionCandidates, mentionQuery, pickMention, resolveMention } from './mention';
import { chipPreview, chipTag, NO_PREVIEW_TEXT } from './attachmentChips';
import { canAddMedia, sizeOrType } from './studioGallery';

const agents = [
  { id: 'boss', name: '老板', role: 'master' },
  { id: 'w', name: '文案Writer' },
  { id: 'd', name: '设计师' },
  { id: 'h', name: '文案内部', tags: { visibility: 'internal' } },
  { id: 'a', name: '文案应用', tags: { category: 'app-internal-agent' } },
];

describe('mention', () => {
  it.each([
    ['@', { at: 0, word: '' }],
    ['写 @文案', { at: 2, word: '文案' }],
    ['写\n@wr', { at: 2, word: 'wr' }],
    ['mail@x', undefined],
    ['@文 案', undefined],
    ['@@x', undefined],
  ])('query of %j', (before, query) => {
    expect(mentionQuery(before)).toEqual(query);
  });

  it.each([
    ['文案', ['w']],
    ['WRI', ['w']],
    ['', ['w', 'd']],
    ['老板', []],
  ])('candidates for %j leave out BOSS and hidden agents', (word, ids) => {
    expect(mentionCandidates(agents, word).map((a) => a.id)).toEqual(ids);
  });

  it('a pick replaces the typed word and remembers the employee', () => {
    const picked = pickMention('请 @文 帮忙', 4, agents[2])!;
    expect(picked).toEqual({ edit: { text: '请 @设计师  帮忙', caret: 7 }, mention: { agentId: 'd', text: '@设计师' } });
  });

  it.each([
    ['after the trailing blank', '请 @设计师 改图', 7, { text: '请 改图', caret: 2 }],
    ['right after the mention', '请 @设计师 改图', 6, { text: '请  改图', caret: 2 }],
    ['elsewhere', '请 @设计师 改图', 8, undefined],
  ])('backspace %s', (_name, text, caret, result) => {
    expect(backspaceMention(text, caret, { agentId: 'd', text: '@设计师' })).toEqual(result);
  });

  it.each([
    ['the mention leaves, blanks collapse', '请  @设计师  改图 ', { text: '请 改图', agentId: 'd' }],
    ['a mention-only message is empty', '@设计师 ', { text: '', agentId: 'd' }],
    ['an edited-away mention has no target', '请改图', { text: '请改图' }],
  ])('resolve: %s', (_name, text, result) => {
    expect(resolveMention(text, { agentId: 'd', text: '@设计师' })).toEqual(result);
  });
});

describe('home send plan', () => {
  const doc = { name: '一份很长很长很长很长很长很长很长很长的产品说明书.pdf', kind: 'document' as const };
  const image = { name: 'a.png', kind: 'image' as const };
  it.each([
    ['nothing typed', { text: '  ', files: [] }, { kind: 'nothing' }],
    ['mention only', { text: '@设计师 ', files: [], mention: { agentId: 'd', text: '@设计师' } }, { kind: 'nothing' }],
    ['busy', { text: '你好', files: [], busy: true }, { kind: 'nothing' }],
    ['documents with media', { text: '看看', files: [doc, image] }, { kind: 'mixed' }],
    ['document only: titled by its name', { text: '', files: [doc] }, { kind: 'send', text: '', title: '一份很长很长很长很长很长很长很长很长的产品说明书', agentId: undefined }],
    ['a long text: title cut, text whole', { text: `${'长'.repeat(23)}😀尾巴`, files: [] }, { kind: 'send', text: `${'长'.repeat(23)}😀尾巴`, title: `${'长'.repeat(23)}😀`, agentId: undefined }],
    ['a mention picks the agent', { text: '@设计师 出图', files: [image], mention: { agentId: 'd', text: '@设计师' } }, { kind: 'send', text: '出图', title: '出图', agentId: 'd' }],
  ])('%s', (_name, draft, plan) => {
    expect(planHomeSend({ busy: false, ...draft })).toEqual(plan);
  });

  it.each([
    [700, 900, 1],
    [1440, 900, 1],
    [2160, 1350, 1.3],
    [1800, 900, 1],
    [1800, 1200, 1.25],
  ])('stage scale at %i × %i is %d', (w, h, scale) => {
    expect(stageScale(w, h)).toBeCloseTo(scale);
  });
});

describe('example prompts', () => {
  const first = EXAMPLE_PROMPTS[0];
  const firstEnd = 5000 + [...first].length * 80;
  it.each([
    [0, DEFAULT_PLACEHOLDER, undefined],
    [4999, DEFAULT_PLACEHOLDER, undefined],
    [5000, `复${CARET}`, first],
    [5080, `复刻${CARET}`, first],
    [firstEnd - 1, first + CARET, first],
    [firstEnd, first + TAB_HINT, first],
    [firstEnd + 2499, first + TAB_HINT, first],
    [firstEnd + 2500, `给${CARET}`, EXAMPLE_PROMPTS[1]],
    [10 ** 6, DEFAULT_PLACEHOLDER, undefined],
  ])('at %i ms', (elapsed, placeholder, example) => {
    const frame = exampleFrame(elapsed);
    expect([frame.placeholder, frame.example]).toEqual([placeholder, example]);
  });

  it('plays three examples then stops changing', () => {
    const shown = new Set<string>();
    let frame = exampleFrame(0);
    let guard = 0;
    while (frame.nextAt !== undefined && guard++ < 1000) {
      const next = exampleFrame(frame.nextAt);
      expect(frame.nextAt).toBeGreaterThan(0);
      if (next.example) shown.add(next.example);
      frame = next;
    }
    expect([...shown]).toEqual(EXAMPLE_PROMPTS.slice(0, 3));
    expect(frame.placeholder).toBe(DEFAULT_PLACEHOLDER);
  });

  it('reduced motion shows the first example at once', () => {
    expect(exampleFrame(0, true)).toEqual({ placeholder: first + TAB_HINT, example: first });
  });
});

describe('attachment chips', () => {
  it.each([
    [{ name: '周报.xlsx', source: 'local' }, 'XLSX'],
    [{ name: 'README', source: 'local' }, '文件'],
    [{ name: '.env', source: 'local' }, '文件'],
    [{ name: '合同.pdf', source: 'library' }, '资源库'],
  ])('%o is tagged %s', (attachment, tag) => {
    expect(chipTag(attachment)).toBe(tag);
  });
});

describe('attachment chip preview', () => {
  it.each([
    [{ name: 'a.png', mime: 'image/png', data_url: 'data:image/png;base64,AA', file_id: 'f1' }, { url: 'data:image/png;base64,AA' }],
    [{ name: 'b.mp4', mime: 'video/mp4', size: 9, file_id: 'f2' }, { fileId: 'f2', size: 9 }],
    [{ name: 'c.pdf', request_url: '/api/files/c/raw' }, { requestUrl: '/api/files/c/raw' }],
  ])('%o previews from its source', (attachment, expected) => {
    expect(chipPreview(attachment)).toMatchObject({ name: attachment.name, ...expected });
  });

  it.each([
    [{ name: 'd.docx', preview_text: '正文' }, '正文'],
    [{ name: 'e.bin' }, NO_PREVIEW_TEXT],
  ])('%o without an address shows its text', async (attachment, text) => {
    const file = chipPreview(attachment);
    expect(file).toMatchObject({ name: attachment.name, mime: 'text/plain' });
    expect(await file.file!.text()).toBe(text);
  });
});

describe('home image rule', () => {
  const MIB = 1024 * 1024;
  it.each([
    ['a.png', 'image/png', true],
    ['a.TIFF', 'image/tiff', true],
    ['a.png', 'application/octet-stream', false],
    ['a.ico', 'image/x-icon', false],
    ['photo', 'image/png', false],
  ])('%s (%s) is an image: %s', (name, mime, image) => {
    expect(isHomeImage({ name, mime })).toBe(image);
  });

  it('a 30 MiB image-typed file without an image extension passes the home limit only', () => {
    const file = { name: 'scan.raw', mime: 'image/x-raw', size: 30 * MIB };
    const held = { image: 0, video: 0, document: 0 };
    expect(admit([file], held, isHomeImage).accepted).toHaveLength(1);
    expect(admit([file], held).accepted).toHaveLength(0);
  });
});

describe('studio gallery rules', () => {
  const image = (n: number) => ({ name: `p${n}.png`, mime: 'image/png' });
  const video = { name: 'v.mp4', mime: 'video/mp4' };
  it.each([
    ['nothing yet', [], true],
    ['eight pictures', Array.from({ length: 8 }, (_, n) => image(n)), true],
    ['nine pictures, no video', Array.from({ length: 9 }, (_, n) => image(n)), true],
    ['nine pictures and the video', [...Array.from({ length: 9 }, (_, n) => image(n)), video], false],
    ['the video alone', [video], true],
    ['a document counts for neither', [{ name: 'a.pdf', mime: 'application/pdf' }], true],
  ])('the add card with %s: %s', (_, attachments, shown) => {
    expect(canAddMedia(attachments)).toBe(shown);
  });

  it.each([
    [{ size: 2048, mime: 'image/png' }, '2.0 KB'],
    [{ size: 0, mime: 'image/png' }, 'image/png'],
    [{}, ''],
  ])('the dialog names %j as %s', (attachment, line) => {
    expect(sizeOrType(attachment)).toBe(line);
  });
});
