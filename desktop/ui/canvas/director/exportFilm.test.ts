import { describe, expect, it } from 'vitest';
import { makeNode } from '../documents/nodeTypes';
import { exportFilm, type FilmExportDeps } from './exportFilm';

const shot = (id: string, x: number, metadata: Record<string, unknown>) => makeNode('shot', id, { x, y: 470 }, metadata);
const fromRaw = (url: string) => /\/api\/files\/([^/]+)\/raw$/.exec(url)?.[1] ?? null;

function recorder(answer: unknown = { file: 'file:film', subtitled: false }) {
  const calls: unknown[][] = [];
  const deps: FilmExportDeps = {
    concat: async (...args) => (calls.push(['concat', ...args]), answer),
    fileBlob: async (id) => new Blob([id], { type: 'video/mp4' }),
    save: async (content, name) => (calls.push(['save', await content.text(), name]), true),
    progress: (text) => calls.push(['progress', text]),
    warn: (text) => calls.push(['warn', text]),
  };
  return { calls, deps };
}

const two = [
  shot('b', 400, { mimeType: 'video/mp4', storageKey: 'file:v2', durationMs: 3000 }),
  shot('a', 0, { content: '/api/files/v1/raw', mimeType: 'video/mp4', shotSubtitle: '你好', shotDuration: 4 }),
  shot('c', 800, { content: '一段描述' }),
];

describe('film export', () => {
  it('merges two shots in order and saves the film and the SRT', async () => {
    const { calls, deps } = recorder();
    expect(await exportFilm(two, ' 重逢 ', false, deps, fromRaw)).toEqual({ ok: true, message: '成片与字幕(SRT)已导出' });
    expect(calls).toEqual([
      ['progress', '正在合并 2 个镜头…'],
      ['concat', ['v1', 'v2'], '重逢-成片.mp4', undefined],
      ['save', 'film', '重逢-成片.mp4'],
      ['save', '1\n00:00:00,000 --> 00:00:04,000\n你好\n', '重逢-成片.srt'],
    ]);
  });

  it('warns and still saves the SRT when an old device did not burn', async () => {
    const { calls, deps } = recorder({ file: 'file:film', subtitled: false });
    expect((await exportFilm(two, '', true, deps, fromRaw)).message).toBe('成片与字幕(SRT)已导出');
    expect(calls.map((c) => c[0] === 'save' ? c[2] : c[1])).toEqual([
      '正在合并并烧录字幕…',
      ['v1', 'v2'],
      '设备端版本暂不支持烧录字幕,已导出无字幕成片;SRT 随后保存',
      '导演台-成片.mp4',
      '导演台-成片.srt',
    ]);
    expect(calls[1][3]).toContain('你好');
  });

  it('saves only the film when the device burnt the subtitles', async () => {
    const { calls, deps } = recorder({ file: 'file:film', subtitled: true });
    expect((await exportFilm(two, 't', true, deps, fromRaw)).message).toBe('带字幕成片已导出');
    expect(calls.filter((c) => c[0] === 'save')).toHaveLength(1);
  });

  it('saves a single shot directly without a merge', async () => {
    const { calls, deps } = recorder();
    expect((await exportFilm([two[0]], 't', false, deps, fromRaw)).message).toBe('成片已导出');
    expect(calls).toEqual([['progress', '正在导出…'], ['save', 'v2', 't-成片.mp4']]);
  });

  it.each([
    ['no video', [two[2]], false, '还没有已生成的镜头视频'],
    ['burn without subtitles', [two[0]], true, '没有任何镜头填了字幕,无内容可烧录'],
    ['a shot not on the device', [two[0], shot('x', 900, { content: 'blob:x.mp4' })], false, '有镜头视频还没同步到资源库,稍候再试'],
  ])('%s fails with its message', async (_name, nodes, burn, message) => {
    const { calls, deps } = recorder();
    expect(await exportFilm(nodes, 't', burn, deps, fromRaw)).toEqual({ ok: false, message });
    expect(calls.filter((c) => c[0] !== 'progress')).toEqual([]);
  });

  it('reports a device failure', async () => {
    const { deps } = recorder();
    deps.concat = async () => {
      throw new Error('磁盘已满');
    };
    expect(await exportFilm(two, 't', false, deps, fromRaw)).toEqual({ ok: false, message: '磁盘已满' });
  });
});
