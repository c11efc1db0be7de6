import { describe, expect, it } from 'vitest';
import { answerOf, anyContent, KEYS, keyTitle, messageText, questionOf, remainingKeys, requestKeys, responseKeys } from './content';
import { durationText, sizeText } from './durations';
import { DEFAULT_FILTERS, traceQuery } from './filters';
import { parseContent, prettyEventStream, prettyRaw, splitRaw } from './jsonView';
import { collectMedia, mediaSource, rawMedia, videoFrames } from './media';
import { barGeometry, buildSpanRows, spanWindow, type Span } from './spanTree';

const at = (ms: number) => new Date(Date.UTC(2026, 0, 1) + ms).toISOString();
const span = (id: string, parent: string | undefined, start: number, duration = 10, extra: Partial<Span> = {}): Span => ({
  span_id: id,
  parent_span_id: parent,
  started_at: at(start),
  duration_ms: duration,
  ...extra,
});
const order = (spans: Span[]) => buildSpanRows(spans).map((r) => `${r.span.span_id}@${r.depth}`);

describe('span tree', () => {
  it.each([
    ['siblings by start time, depth first', [span('r', undefined, 0, 100), span('b', 'r', 20), span('a', 'r', 10), span('a1', 'a', 11)], ['r@0', 'a@1', 'a1@2', 'b@1']],
    ['a self-parent span is a root', [span('x', 'x', 5), span('y', undefined, 0)], ['y@0', 'x@0']],
    ['a missing parent makes a root', [span('x', 'gone', 0)], ['x@0']],
    ['a cycle A→B→A still lists both once', [span('r', undefined, 0), span('A', 'B', 5), span('B', 'A', 7), span('c', 'A', 9)], ['r@0', 'A@0', 'B@1', 'c@1']],
  ])('%s', (_, spans, expected) => {
    expect(order(spans)).toEqual(expected);
  });

  it('handles ten thousand nested spans without recursion', () => {
    const spans = Array.from({ length: 10_000 }, (_, i) => span(`s${i}`, i ? `s${i - 1}` : undefined, i));
    const rows = buildSpanRows(spans);
    expect(rows).toHaveLength(10_000);
    expect(rows.at(-1)!.depth).toBe(9_999);
  });

  it.each([
    [[span('a', undefined, 0, 100), span('b', 'a', 50, 100)], { length: 150 }],
    [[span('a', undefined, 0, 0)], { length: 1 }],
    [[span('a', undefined, 0, 10, { ended_at: at(500) })], { length: 500 }],
  ])('window %#', (spans, expected) => {
    expect(spanWindow(spans)).toMatchObject(expected);
  });

  it.each([
    [span('z', undefined, 0, 0), 100, { offset: 0, width: 0.5 }],
    [span('h', undefined, 50, 25), 100, { offset: 50, width: 25 }],
    [span('e', undefined, 100, 0), 100, { offset: 100, width: 0 }],
    [span('t', undefined, 998, 0), 1000, { offset: 99.8, width: 0.2 }],
  ])('bar of %j in %s ms', (s, length, expected) => {
    const g = barGeometry(s, { start: Date.parse(at(0)), length });
    expect(g.offset).toBeCloseTo(expected.offset);
    expect(g.width).toBeCloseTo(expected.width);
  });
});

describe('durations and sizes', () => {
  it.each([
    [0, '0ms'],
    [999, '999ms'],
    [1000, '1.00s'],
    [1234, '1.23s'],
    [9999, '9.99s'],
    [10_000, '10.0s'],
    [59_999, '59.9s'],
    [60_000, '1m0s'],
    [61_500, '1m1s'],
    [3_725_000, '62m5s'],
    [undefined, '0ms'],
  ])('%s ms → %s', (ms, expected) => {
    expect(durationText(ms)).toBe(expected);
  });

  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [10 * 1024, '10 KB'],
    [10.9 * 1024 * 1024, '10 MB'],
    [3 * 1024 ** 3, '3.0 GB'],
  ])('%s bytes → %s', (bytes, expected) => {
    expect(sizeText(bytes)).toBe(expected);
  });
});

describe('filters', () => {
  const now = Date.UTC(2026, 4, 6, 12, 30, 15, 789);
  it.each([
    [{}, { since: '2026-05-05T12:30:15Z' }],
    [{ range: 'all' }, {}],
    [{ range: '1h', failedOnly: true, kind: 'cron' }, { status: 'error', root_kind: 'cron', since: '2026-05-06T11:30:15Z' }],
    [{ range: '7d', agentId: '  a1 ', minDuration: '250' }, { agent_id: 'a1', min_duration_ms: '250', since: '2026-04-29T12:30:15Z' }],
    [{ range: 'all', minDuration: '-5' }, {}],
    [{ range: 'all', minDuration: 'abc' }, {}],
  ])('%j → %j', (filters, expected) => {
    expect(traceQuery({ ...DEFAULT_FILTERS, ...filters } as typeof DEFAULT_FILTERS, now)).toEqual(expected);
  });

  it('carries the cursor', () => {
    expect(traceQuery({ ...DEFAULT_FILTERS, range: 'all' }, now, 'c2')).toEqual({ cursor: 'c2' });
  });
});

describe('content parsing', () => {
  const nest = (levels: number) => {
    let value: unknown = { leaf: true };
    for (let i = 1; i < levels; i += 1) value = { inner: JSON.stringify(value) };
    return JSON.stringify(value);
  };
  const depthOf = (value: unknown): number => {
    let depth = 1;
    let v = value as { inner?: unknown };
    while (v && typeof v.inner === 'object') {
      v = v.inner as { inner?: unknown };
      depth += 1;
    }
    return typeof v?.inner === 'string' ? depth : depth;
  };

  it('parses nested JSON strings up to six levels', () => {
    expect(depthOf(parseContent(nest(6)))).toBe(6);
    expect((parseContent(nest(6)) as never as { inner: { inner: { inner: { inner: { inner: { leaf: boolean } } } } } }).inner.inner.inner.inner.inner.leaf).toBe(true);
    const seven = parseContent(nest(7)) as { inner: { inner: { inner: { inner: { inner: { inner: unknown } } } } } };
    expect(typeof seven.inner.inner.inner.inner.inner.inner).toBe('string');
  });

  it.each([
    ['plain text', undefined],
    ['{broken', undefined],
    ['[1,"{\\"a\\":1}"]', [1, { a: 1 }]],
    ['{"s":"[not json"}', { s: '[not json' }],
  ])('%s → %j', (text, expected) => {
    expect(parseContent(text)).toEqual(expected);
  });

  it.each([
    ['POST /v1 HTTP/1.1\nA: 1\n\n{"x":1}', { head: 'POST /v1 HTTP/1.1\nA: 1', body: '{"x":1}' }],
    ['HTTP/1.1 200 OK\r\nB: 2\r\n\r\nbody\n\nmore', { head: 'HTTP/1.1 200 OK\r\nB: 2', body: 'body\n\nmore' }],
    ['no body', { head: 'no body', body: '' }],
  ])('raw split %#', (raw, expected) => {
    expect(splitRaw(raw)).toEqual(expected);
  });

  it('pretty-prints each data line of an event stream and keeps the others', () => {
    const body = 'event: delta\ndata: {"a":1}\n\ndata: [DONE]\n: comment\ndata: {bad';
    expect(prettyEventStream(body)).toBe('event: delta\ndata: {\n  "a": 1\n}\n\ndata: [DONE]\n: comment\ndata: {bad');
    const raw = `HTTP/1.1 200 OK\nContent-Type: text/event-stream\n\n${body}`;
    expect(prettyRaw(raw)).toBe(`HTTP/1.1 200 OK\nContent-Type: text/event-stream\n\n${prettyEventStream(body)}`);
  });

  it.each([
    ['POST / HTTP/1.1\nAuthorization: Bearer k\n\n{"m":[1]}', 'POST / HTTP/1.1\nAuthorization: Bearer k\n\n{\n  "m": [\n    1\n  ]\n}'],
    ['GET / HTTP/1.1\n\n{oops', 'GET / HTTP/1.1\n\n{oops'],
    ['GET / HTTP/1.1', 'GET / HTTP/1.1'],
  ])('pretty raw %#', (raw, expected) => {
    expect(prettyRaw(raw)).toBe(expected);
  });
});

describe('media', () => {
  it.each([
    [{ state: 'dropped', sha256: 'a' }, { kind: 'text', text: '素材未保留（超出单个 10 MB 或单次 32 个上限）' }],
    [{ state: 'missing' }, { kind: 'text', text: '素材未上传（上报时尚未同步到云端）' }],
    [{ state: 'failed' }, { kind: 'text', text: '素材加载失败（可能已被删除或已过期）' }],
    [{ state: 'weird' }, { kind: 'text', text: '素材加载失败（可能已被删除或已过期）' }],
    [{ mime: 'audio/wav', file_id: 'f1', sha256: 'a' }, { kind: 'file', fileId: 'f1' }],
    [{ mime: 'image/png', file_id: 'f1' }, { kind: 'file', fileId: 'f1' }],
    [{ mime: 'image/png', file_id: 'f1', sha256: 'a' }, { kind: 'fetch', sha256: 'a', fallbackFileId: 'f1' }],
    [{ mime: 'video/mp4', sha256: 'a' }, { kind: 'fetch', sha256: 'a', fallbackFileId: undefined }],
    [{ mime: 'image/png' }, { kind: 'failed' }],
  ])('%j → %j', (ref, expected) => {
    expect(mediaSource(ref)).toEqual(expected);
  });

  it('collects references anywhere, in order, and frames by time', () => {
    const refs = collectMedia({ a: [{ $media: { sha256: '1', origin: 'video_frame', frame_ts_ms: 900 } }], b: { c: { $media: { sha256: '2', origin: 'video_frame', frame_ts_ms: 100 } } } });
    expect(refs.map((r) => r.sha256)).toEqual(['1', '2']);
    expect(videoFrames(refs).map((r) => r.sha256)).toEqual(['2', '1']);
  });

  it('finds media in raw JSON bodies and event streams', () => {
    expect(rawMedia('POST / HTTP/1.1\n\n{"x":{"$media":{"sha256":"s"}}}')).toHaveLength(1);
    expect(rawMedia('HTTP/1.1 200\n\ndata: {"$media":{"sha256":"s"}}\ndata: {"y":{"$media":{"sha256":"t"}}}\n')).toHaveLength(2);
    expect(rawMedia(undefined)).toEqual([]);
  });
});

describe('span content', () => {
  const gen = (id: string, start: number, content: Record<string, unknown>) => span(id, undefined, start, 1, { kind: 'generation', content });
  it('reads the question and the final answer', () => {
    const spans = [gen('a', 0, { [KEYS.output]: 'early' }), gen('b', 5, { [KEYS.output]: 'late', [KEYS.input]: 'q' }), span('t', undefined, 9, 1, { kind: 'tool', content: { [KEYS.output]: 'x' } })];
    expect(questionOf(spans, 'preview')).toBe('q');
    expect(questionOf([], 'preview')).toBe('preview');
    expect(answerOf(spans, (s) => Date.parse(String(s.started_at)))).toBe('late');
    expect(anyContent([span('e', undefined, 0, 1, { content: { k: '' } })])).toBe(false);
  });

  it('splits keys by kind', () => {
    const tool = span('t', undefined, 0, 1, { kind: 'tool', content: { [KEYS.toolArgs]: '{}', [KEYS.attempts]: '[1]', [KEYS.requestRaw]: 'GET' } });
    expect(requestKeys(tool)).toEqual([KEYS.toolArgs]);
    expect(responseKeys(tool)).toEqual([]);
    expect(remainingKeys(tool, requestKeys(tool))).toEqual([KEYS.attempts]);
    expect(keyTitle(KEYS.toolArgs)).toBe('工具参数（quillmar.content.tool_args）');
    expect(keyTitle('custom.key')).toBe('custom.key');
  });
});

describe('message text', () => {
  it.each([
    ['plain', 'plain'],
    [[{ type: 'text', text: 'a' }, { type: 'text', text: 'b' }], 'a\nb'],
    [[{ type: 'text', text: 'a' }, { $media: { sha256: 's' } }, { type: 'image_url', image_url: { url: { $media: { sha256: 't' } } } }], 'a'],
    [[{ type: 'tool_use', id: 1 }], '{\n  "type": "tool_use",\n  "id": 1\n}'],
    [null, ''],
    [{ k: 1 }, '{\n  "k": 1\n}'],
  ])('%j → %j', (content, expected) => {
    expect(messageText(content)).toBe(expected);
  });
});
