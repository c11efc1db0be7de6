import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import { api } from '../../shell/api';
import RunBoardPage from './RunBoardPage';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('RunBoardPage', () => {
  it('shows loading, then the empty text, and refreshes every 3 s', async () => {
    vi.useFakeTimers();
    const list = vi
      .spyOn(api, 'listWorkflowRuns')
      .mockResolvedValueOnce([])
      .mockResolvedValue([{ id: 'r1', project_id: 'agent:x', status: 'running', created_at: '2026-01-01T00:00:00Z', results: [{ id: 'merge:m', status: 'pending' }] }]);
    render(<RunBoardPage />);
    expect(screen.getByText('正在加载运行记录...')).toBeTruthy();
    await act(async () => {});
    expect(screen.getByText('还没有任何工作流运行记录')).toBeTruthy();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(3000);
    });
    await act(async () => {});
    expect(list).toHaveBeenCalledTimes(2);
    // The rows themselves are virtualised and need a laid-out page (browser specs).
    expect(screen.queryByText('还没有任何工作流运行记录')).toBeNull();
  });
});
