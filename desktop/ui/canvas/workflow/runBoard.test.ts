import { describe, expect, it } from 'vitest';
import type { CanvasRecord } from '../documents/types';
import { boardRuns, boardTitles, createdText, firstError, resultLine, resultStatusLabel, runCanvasLabel, runProgress, runStatusLabel } from './runBoard';

const titles: Record<string, string> = { c1: '分镜', n1: '镜头一' };
const titleOf = (id: string) => titles[id];

describe('run board labels', () => {
  it.each([
    ['agent:c1', 'Agent · 分镜'],
    ['agent:gone', 'Agent · 画布工作流'],
    ['c1', '分镜'],
    ['gone', '画布'],
  ])('%s → %s', (projectId, label) => {
    expect(runCanvasLabel(projectId, titleOf)).toBe(label);
  });

  it('states, progress, result lines and the first error', () => {
    expect(['running', 'success', 'error', 'stopped'].map(runStatusLabel)).toEqual(['执行中', '已完成', '停在断点', '已停止']);
    expect(['pending', 'running', 'success', 'error', 'skipped'].map(resultStatusLabel)).toEqual(['排队', '生成中', '完成', '失败', '跳过']);
    const run = {
      id: 'r',
      project_id: 'c1',
      status: 'error',
      results: [
        { id: 'config:n1', status: 'success', node_id: 'n1' },
        { id: 'merge:m', status: 'skipped', node_id: 'm' },
        { id: 'tailframe:t', status: 'error', error: 'no file' },
      ],
    };
    expect(runProgress(run, '12-18 12:00')).toBe('2/3 · 12-18 12:00');
    expect(run.results.map((r) => resultLine(r, titleOf))).toEqual(['生成 · 镜头一', '合并 · m', '尾帧 · tailframe:t']);
    expect(firstError(run)).toBe('no file');
  });

  it('names runs of templates as well as canvases, and their nodes', () => {
    const record = (id: string, title: string, nodeId: string, nodeTitle: string) =>
      ({ id, title, nodes: [{ id: nodeId, title: nodeTitle }] }) as unknown as CanvasRecord;
    const titles = boardTitles([record('c1', '画布甲', 'n1', '镜头一'), record('t1', '模板乙', 'n2', '')]);
    expect(['c1', 't1', 'agent:t1', 'gone'].map((id) => runCanvasLabel(id, titles.canvas))).toEqual(['画布甲', '模板乙', 'Agent · 模板乙', '画布']);
    expect(['config:n1', 'config:n2'].map((id, i) => resultLine({ id, status: 'success', node_id: `n${i + 1}` }, titles.node))).toEqual(['生成 · 镜头一', '生成 · n2']);
  });

  it('keeps the runs it can show and reads creation times without failing on bad ones', () => {
    const good = { id: 'r', project_id: 'c', status: 'running', results: [{ id: 'config:a', status: 'pending' }] };
    expect(boardRuns([good, null, 'x', { id: 1, results: [] }, { id: 'no-results' }, { ...good, id: 'bad', results: [null] }, { ...good, id: 'num', results: [{ id: 3 }] }])).toEqual([good]);
    expect(boardRuns({ runs: [good] })).toEqual([]);
    expect(['2026-05-01T10:00:00Z', 'not a time', '', undefined, 1_777_000_000_000].map(createdText)).toEqual(['5月1日 18:00', '', '', '', '']);
  });
});
