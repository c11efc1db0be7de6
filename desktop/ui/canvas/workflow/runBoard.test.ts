import { describe, expect, it } from 'vitest';
import { firstError, resultLine, resultStatusLabel, runCanvasLabel, runProgress, runStatusLabel } from './runBoard';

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
});
