import { describe, expect, it } from 'vitest';
import {
  archiveExtension,
  archiveFilePath,
  canvasArchiveName,
  collectStorageKeys,
  rekeyRecord,
  sanitizeArchiveName,
  uniqueEntryNames,
} from './archivePaths';
import { unreferencedImageKeys } from './imageCleanup';
import { persistableRecord, withoutRelayToken } from './persistable';
import { INTERRUPTED_TEXT, rekeyLegacyKeys, settleLoadingNode, withDotsGrid } from './repairs';
import { planSave } from './savePlan';
import { fillTemplateVariables, templateVariables } from './templateVariables';
import type { CanvasNode, CanvasRecord } from './types';

const node = (id: string, type: string, metadata: CanvasNode['metadata']): CanvasNode => ({
  id,
  type,
  title: id,
  position: { x: 0, y: 0 },
  width: 340,
  height: 240,
  metadata,
});
const canvas = (id: string, nodes: CanvasNode[] = [], extra: Partial<CanvasRecord> = {}): CanvasRecord => ({
  id,
  title: id,
  createdAt: '',
  updatedAt: '',
  nodes,
  connections: [],
  chatSessions: [],
  activeChatId: null,
  backgroundMode: 'dots',
  showImageInfo: false,
  viewport: { x: 0, y: 0, k: 1 },
  directorMode: false,
  ...extra,
});

describe('template variables', () => {
  const template = canvas('t', [
    node('a', 'text', { content: '为{{ 产品 }}写文案，语气 {{tone}}' }),
    node('b', 'config', { composerContent: '{{产品}} {{品牌_2}}', prompt: '{{ 场景 }} {{bad-name}}' }),
    node('c', 'image', { content: '{{ignored}}' }),
  ]);

  it('lists distinct names in scan order', () => {
    expect(templateVariables(template)).toEqual(['产品', 'tone', '品牌_2', '场景']);
  });

  it('fills a deep copy and leaves names without a value', () => {
    const filled = fillTemplateVariables(template, { 产品: '茶', 场景: '' });
    expect(filled.nodes[0].metadata.content).toBe('为茶写文案，语气 {{tone}}');
    expect(filled.nodes[1].metadata.composerContent).toBe('茶 {{品牌_2}}');
    expect(filled.nodes[1].metadata.prompt).toBe(' {{bad-name}}');
    expect(template.nodes[0].metadata.content).toContain('{{ 产品 }}');
  });
});

describe('relay tokens', () => {
  it.each([
    ['http://h/api/files/f/raw?mc=T', 'http://h/api/files/f/raw'],
    ['http://h/api/files/f/raw?mc=T&x=1', 'http://h/api/files/f/raw?x=1'],
    ['http://h/api/files/f/raw?x=1&mc=T', 'http://h/api/files/f/raw?x=1'],
    ['http://h/raw?x=1&mc=T&y=2', 'http://h/raw?x=1&y=2'],
    ['http://h/raw?mc=T#f', 'http://h/raw#f'],
    ['file:abc', 'file:abc'],
    ['a text?', 'a text?'],
  ])('%s → %s', (text, stripped) => expect(withoutRelayToken(text)).toBe(stripped));

  it('strips them anywhere in a record', () => {
    const record = canvas('c', [node('n', 'image', { content: 'http://h/api/files/f/raw?mc=T', storageKey: 'file:f' })]);
    expect(JSON.stringify(persistableRecord(record))).not.toContain('mc=');
  });
});

describe('archive paths', () => {
  it.each([
    ['image/png', 'image:a', 'png'],
    ['image/jpeg', 'image:a', 'jpg'],
    ['image/webp', 'x', 'webp'],
    ['image/gif', 'x', 'gif'],
    ['video/mp4', 'x', 'mp4'],
    ['video/webm', 'x', 'webm'],
    ['audio/mpeg', 'x', 'mp3'],
    ['audio/wav', 'x', 'wav'],
    ['audio/ogg', 'x', 'ogg'],
    ['application/octet-stream', 'image:a', 'png'],
    ['application/octet-stream', 'media:a', 'bin'],
  ])('%s for %s → %s', (mime, key, ext) => expect(archiveExtension(mime, key)).toBe(ext));

  it('builds paths and names from sanitised keys and titles', () => {
    expect(archiveFilePath('c1', 'file:a/b', 'image/png')).toBe('projects/c1/files/file_a_b.png');
    expect(sanitizeArchiveName('a\\b/c:d*e?f"g<h>i|j')).toBe('a_b_c_d_e_f_g_h_i_j');
    expect(canvasArchiveName(['我的:画布'])).toBe('我的_画布.zip');
    expect(canvasArchiveName(['  '])).toBe('无限画布.zip');
    expect(canvasArchiveName(['a', 'b', 'c'])).toBe('无限画布-3个项目.zip');
    expect(uniqueEntryNames([
      { title: '图', extension: 'png' },
      { title: '图', extension: 'png' },
      { title: '', extension: 'txt' },
      { title: '图', extension: 'png' },
    ])).toEqual(['图.png', '图-1.png', '元素.txt', '图-2.png']);
  });

  it('collects nested storage keys once and re-keys every occurrence', () => {
    const record = canvas('c', [
      node('a', 'image', { storageKey: 'file:old', content: 'http://h/api/files/old/raw' }),
      node('b', 'video', { storageKey: 'media:v', nested: [{ storageKey: 'file:old' }, { storageKey: 'plain' }] }),
    ]);
    expect(collectStorageKeys(record)).toEqual(['file:old', 'media:v']);
    const rekeyed = rekeyRecord(record, new Map([['file:old', 'file:new'], ['media:v', 'file:v2']]));
    expect(rekeyed.nodes[0].metadata).toMatchObject({ storageKey: 'file:new', content: 'http://h/api/files/new/raw' });
    expect(rekeyed.nodes[1].metadata.storageKey).toBe('file:v2');
    expect(rekeyed.nodes[1].metadata.nested).toEqual([{ storageKey: 'file:new' }, { storageKey: 'plain' }]);
  });
});

describe('repairs on open', () => {
  it.each([
    [{ status: 'loading', content: 'x', errorDetails: 'e', runState: 'error' }, { status: 'success', content: 'x' }],
    [{ status: 'loading' }, { status: 'error', errorDetails: INTERRUPTED_TEXT }],
    [{ status: 'idle' }, { status: 'idle' }],
  ] as const)('%j → %j', (metadata, expected) => expect(settleLoadingNode({ ...metadata })).toEqual(expected));

  it('opens a "lines" canvas with dots', () => {
    expect(withDotsGrid(canvas('c', [], { backgroundMode: 'lines' })).backgroundMode).toBe('dots');
  });

  it('re-keys legacy keys the index knows, and says so', async () => {
    const record = canvas('c', [node('a', 'image', { storageKey: 'image:1', refImageKeys: ['image:2', 'file:x', 'image:gone'] })]);
    const known = new Map([['image:1', 'f1'], ['image:2', 'f2']]);
    const { canvas: repaired, changed } = await rekeyLegacyKeys(record, async (key) => known.get(key) ?? null);
    expect(changed).toBe(true);
    expect(repaired.nodes[0].metadata).toMatchObject({ storageKey: 'file:f1', refImageKeys: ['file:f2', 'file:x', 'image:gone'] });
    expect((await rekeyLegacyKeys(canvas('d'), async () => null)).changed).toBe(false);
  });
});

describe('save plan', () => {
  it('writes changed canvases and deletes only remembered ones', () => {
    const kept = canvas('kept');
    const changed = canvas('changed', [], { title: 'new' });
    const saved = {
      texts: new Map([
        ['kept', JSON.stringify(kept)],
        ['changed', JSON.stringify(canvas('changed'))],
        ['removed', '{}'],
      ]),
      objects: new Map([['kept', kept]]),
    };
    const plan = planSave([kept, changed, canvas('fresh')], saved);
    expect(plan.puts.map((put) => put.project.id)).toEqual(['changed', 'fresh']);
    expect(plan.deletes).toEqual(['removed']);
  });

  it('compares the stored form, so a relay token alone is no change', () => {
    const stored = canvas('c', [node('n', 'image', { content: 'http://h/api/files/f/raw' })]);
    const shown = canvas('c', [node('n', 'image', { content: 'http://h/api/files/f/raw?mc=T' })]);
    const plan = planSave([shown], { texts: new Map([['c', JSON.stringify(stored)]]), objects: new Map() });
    expect(plan.puts).toEqual([]);
  });
});

describe('pictures left by deleted canvases', () => {
  const record = (id: string, nodes: CanvasNode[], extra: Partial<CanvasRecord> = {}) => ({ id, nodes, connections: [], ...extra }) as unknown as CanvasRecord;
  const gone = record('gone', [
    node('a', 'image', { storageKey: 'image:only-here' }),
    node('b', 'image', { storageKey: 'image:shared' }),
    node('c', 'character', { refImageKeys: ['image:ref', 'image:in-template'] }),
    node('d', 'video', { storageKey: 'file:77' }),
  ], { chatSessions: [{ messages: [{ images: ['image:in-chat'] }] }] });

  it.each([
    ['nothing kept', [], ['image:only-here', 'image:shared', 'image:ref', 'image:in-template', 'image:in-chat']],
    ['a canvas and a template naming some', [
      record('kept', [node('x', 'image', { storageKey: 'image:shared' })], { chatSessions: [{ note: 'image:in-chat' }] }),
      record('template', [node('y', 'scene', { refImageKeys: ['image:in-template'] })]),
    ], ['image:only-here', 'image:ref']],
  ])('with %s, drops %j and never a device file', (_, kept, dropped) => {
    expect(unreferencedImageKeys([gone], kept as CanvasRecord[])).toEqual(dropped);
  });
});
