import { describe, expect, it } from 'vitest';
import { clampMenu, fileKind, formatSize, listedFiles, menuTargets, urlFileName, vectorBadge } from './fileRules';
import { IDLE, barPercent, cardTexts, progressReducer, resetDelayMs, type ProgressEvent } from './uploadProgress';

describe('file kinds', () => {
  it.each([
    [{ mime: 'image/png', name: 'x' }, 'image'], [{ name: 'a.HEIC' }, 'image'], [{ name: 'b.opus' }, 'audio'],
    [{ mime: 'audio/mpeg' }, 'audio'], [{ name: 'c.m4v' }, 'video'], [{ mime: 'video/mp4', name: 'c.bin' }, 'video'],
    [{ name: 'd.pdf', mime: 'application/pdf' }, 'doc'], [{ name: 'noext' }, 'doc'], [{}, 'doc'],
  ])('%j is %s', (file, kind) => expect(fileKind(file)).toBe(kind));
});

describe('sizes', () => {
  it.each([
    [0, '0 B'], [1023, '1023 B'], [1024, '1.0 KB'], [1536, '1.5 KB'], [1024 ** 2, '1.0 MB'], [5.25 * 1024 ** 3, '5.3 GB'], [3 * 1024 ** 4, '3072.0 GB'],
  ])('%d → %s', (bytes, text) => expect(formatSize(bytes)).toBe(text));
});

describe('listing', () => {
  const files = [
    { id: '1', name: '乙.txt', size: 10, created_at: '2026-12-01T00:00:00Z' },
    { id: '2', name: '甲.png', size: 300, created_at: '2026-12-03T00:00:00Z', mime: 'image/png' },
    { id: '3', name: 'b.mp4', size: 50, created_at: '2026-12-02T00:00:00Z' },
    { id: '4', name: '阿.doc', size: 20, created_at: 'bad' },
  ];
  it.each([
    ['all', '', 'size', ['2', '3', '4', '1']],
    ['all', '', 'name', ['4', '2', '1', '3']],
    ['all', '', 'time', ['2', '3', '1', '4']],
    ['doc', '', 'name', ['4', '1']],
    ['all', ' .MP4 ', 'time', ['3']],
  ] as const)('kind %s, search %j, sort %s', (kind, search, sort, ids) =>
    expect(listedFiles(files, kind, search, sort).map((f) => f.id)).toEqual(ids));
});

describe('vector badge', () => {
  it.each([
    [{ vector_status: 'success', chunk_status: 'success', chunks: 4 }, '已向量化', '分块:success · 向量:success · 4 块'],
    [{ vector_status: 'processing' }, '向量化中', '分块:未 · 向量:processing'],
    [{ chunk_status: 'unsupported' }, '不支持', '分块:unsupported · 向量:未'],
    [{ chunk_status: 'failed' }, '分块失败', '分块:failed · 向量:未'],
    [{}, '未向量化', '分块:未 · 向量:未'],
  ])('%j', (file, text, tooltip) => expect(vectorBadge({ id: 'f', ...file })).toEqual({ text, tooltip }));
});

describe('addresses and menus', () => {
  it.each([
    ['http://127.0.0.2:9/dl/report.pdf?x=1', 'report.pdf'], ['https://a.cn/dl/', 'download'], ['https://a.cn', 'download'],
    ['https://a.cn/%E6%8A%A5%E5%91%8A.txt', '报告.txt'], ['not a url', 'download'],
  ])('%s → %s', (url, name) => expect(urlFileName(url)).toBe(name));

  it.each([
    [{ x: 100, y: 100 }, 200, { left: 100, top: 100 }],
    [{ x: 990, y: 700 }, 200, { left: 838, top: 584 }],
    [{ x: 5, y: 790 }, 900, { left: 5, top: 0 }],
  ])('menu at %j (%d tall) in 1000×800 → %j', (point, height, placed) =>
    expect(clampMenu(point, height, { width: 1000, height: 800 })).toEqual(placed));

  it('acts on the selection only when the clicked file is in it', () => {
    expect(menuTargets('x', new Set(['a', 'b', 'c']))).toEqual(['x']);
    expect(menuTargets('b', new Set(['a', 'b']))).toEqual(['a', 'b']);
  });
});

describe('upload progress', () => {
  const run = (events: ProgressEvent[]) => events.reduce(progressReducer, IDLE);

  it('ten files with one failure report nine and one, and stay 6 s', () => {
    const events: ProgressEvent[] = [{ type: 'start', source: 'file', total: 10, firstName: 'f0' }];
    for (let i = 0; i < 10; i++) {
      events.push({ type: 'file', index: i, name: `f${i}` });
      events.push(i === 4 ? { type: 'failed', name: 'f4', message: '' } : { type: 'done' });
    }
    events.push({ type: 'finish', at: 1 });
    const record = run(events);
    expect(cardTexts(record)).toEqual({ title: '上传完成', line: '成功 9 个，失败 1 个', count: '10/10 个', percent: '100%' });
    expect(record.lastError).toBe('f4: 上传失败');
    expect(resetDelayMs(record)).toBe(6000);
    expect(resetDelayMs({ ...record, failed: 0 })).toBe(3000);
  });

  it('the bar counts processed files and the current one, rounded, at most 100', () => {
    const mid = run([
      { type: 'start', source: 'drop', total: 4, firstName: 'a' },
      { type: 'file', index: 0, name: 'a' },
      { type: 'done' },
      { type: 'file', index: 1, name: 'b' },
      { type: 'bytes', loaded: 512, total: 2048, percent: 25 },
    ]);
    expect(barPercent(mid)).toBe(31);
    expect(cardTexts(mid)).toEqual({ title: '拖拽上传', line: 'b', count: '1/4 个 · 512 B/2.0 KB', percent: '31%' });
    expect(barPercent({ ...mid, done: 4, currentPercent: 100 })).toBe(100);
    expect(cardTexts({ ...IDLE, active: true, source: 'url' })).toMatchObject({ title: 'URL 添加', line: '准备上传...', count: '0/1 个' });
  });
});
