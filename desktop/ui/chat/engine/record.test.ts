import { describe, expect, it } from 'vitest';
import { fromRecord, fromRecords, toRecord, updateFields } from './record';
import { normaliseTime } from './time';
import type { ChatMessage } from './types';

describe('normaliseTime', () => {
  it.each([
    ['2026-01-02T03:04:05Z', '2026-01-02T03:04:05.000Z'],
    ['2026-01-02T03:04:05.123456+08:00', '2026-01-01T19:04:05.123Z'],
    ['2026-01-02 03:04:05', '2026-01-02T03:04:05.000Z'],
    ['2026-01-02T03:04', '2026-01-02T03:04:00.000Z'],
    ['2026-01-02T03:04:05-0130', '2026-01-02T04:34:05.000Z'],
    ['Jan 2 2026', undefined],
    ['2026-13-02T00:00:00Z', undefined],
    ['2026-12-01T08:00:00.250Z', '2026-12-01T08:00:00.250Z'],
    ['2026-02-31T00:00:00.000Z', '2026-03-03T00:00:00.000Z'],
    ['2026-01-02T03:04:60.000Z', '2026-01-02T03:05:00.000Z'],
    ['2028-02-29T00:00:00.000Z', '2028-02-29T00:00:00.000Z'],
    ['2026-02-29T00:00:00.000Z', '2026-03-01T00:00:00.000Z'],
    ['2100-02-29T00:00:00.000Z', '2100-03-01T00:00:00.000Z'],
    ['2026-04-31T12:00:00.000Z', '2026-05-01T12:00:00.000Z'],
    ['2026-12-31T24:00:00.000Z', undefined],
    ['2026-00-10T00:00:00.000Z', undefined],
    ['2026-05-00T00:00:00.000Z', undefined],
    [12345, undefined],
  ])('%j -> %j', (input, expected) => {
    expect(normaliseTime(input)).toBe(expected);
  });
});

const full: ChatMessage = {
  id: 'm1',
  role: 'assistant',
  content: '你好',
  createdAt: '2026-01-02T03:04:05.000Z',
  model: 'm-large',
  tools: [{ id: 't1', name: 'web_search', status: 'success' }],
  images: ['file:a1'],
  attachments: [{ id: 'a', kind: 'file', name: 'x.txt', file_id: 'f1', data_url: 'data:text/plain;base64,eA==', preview_text: 'x' }],
  name: '图片设计师',
  agentId: 'image-designer',
  reasoning: '想',
  usage: { total_tokens: 3 },
  durationMs: 1200,
  interrupt: { id: 'i1', questions: [{ question: '选哪个？' }] },
  interruptState: 'staged',
};

describe('record conversion', () => {
  it('writes only non-empty meta, without data URLs, and reads it back', () => {
    const record = toRecord(full, 'T', '');
    expect(record).toMatchObject({ id: 'm1', topic_id: 'T', thread_id: '', role: 'assistant', content: [{ type: 'text', text: '你好' }], model: 'm-large' });
    const meta = record.meta as Record<string, unknown>;
    expect(Object.keys(meta)).toEqual(['images', 'attachments', 'name', 'agent_id', 'reasoning', 'usage', 'duration_ms', 'interrupt', 'interrupt_state']);
    expect(meta.attachments).toEqual([{ id: 'a', kind: 'file', name: 'x.txt', file_id: 'f1', preview_text: 'x' }]);
    const back = fromRecord(record)!;
    expect(back).toMatchObject({ ...full, attachments: meta.attachments, persistStatus: 'saved' });
  });

  it('omits tools and meta when empty and sends null meta on update', () => {
    const plain: ChatMessage = { id: 'u', role: 'user', content: 'hi', createdAt: full.createdAt };
    const record = toRecord(plain, 'T', 'th');
    expect('tools' in record || 'meta' in record).toBe(false);
    expect(updateFields(plain)).toEqual({ content: [{ type: 'text', text: 'hi' }], model: '', tools: [], meta: null });
  });

  it.each([
    [{ type: 'text', text: 'a' }, 'a'],
    ['plain', 'plain'],
  ])('reads content parts %#', (part, expected) => {
    expect(fromRecord({ id: 'x', role: 'user', content: typeof part === 'string' ? part : [part, { type: 'image' }, { type: 'text', text: '' }] })!.content).toBe(expected);
  });

  it('keeps user and assistant records, reads unknown states as expired, channel platform', () => {
    const list = fromRecords([
      { id: 'a', role: 'user', content: 'x', created_at: '2026-01-02T00:00:00+00:00' },
      { id: 's', role: 'system', content: 'x' },
      { id: 'b', role: 'assistant', content: 'y', created_at: 'garbage', meta: { interrupt: { id: 'q' }, interrupt_state: 'odd', source: 'channel', channel_platform: 'wx' } },
      { id: 'c', role: 'assistant', content: 'z', created_at: 'garbage' },
    ]);
    expect(list.map((m) => [m.id, m.createdAt])).toEqual([
      ['a', '2026-01-02T00:00:00.000Z'],
      ['b', '2026-01-02T00:00:00.000Z'],
      ['c', '2026-01-02T00:00:00.000Z'],
    ]);
    expect(list[1]).toMatchObject({ interruptState: 'expired', channelPlatform: 'wx' });
    expect(fromRecords([{ id: 'z', role: 'user', created_at: 'x' }])[0].createdAt).toBe('1970-01-01T00:00:00.000Z');
  });

  it('strips the hub token from a request URL and keeps it only without file id', () => {
    const message: ChatMessage = {
      ...full,
      attachments: [
        { id: 'r', kind: 'image', request_url: 'http://d/api/files/1?mc=SECRET&x=1' },
        { id: 'q', kind: 'image', file_id: 'f', request_url: 'http://d/x' },
      ],
    };
    const meta = toRecord(message, 'T', '').meta as { attachments: unknown[] };
    expect(meta.attachments).toEqual([{ id: 'r', kind: 'image', request_url: 'http://d/api/files/1?x=1' }, { id: 'q', kind: 'image', file_id: 'f' }]);
  });
});
