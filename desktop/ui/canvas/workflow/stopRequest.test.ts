import { afterEach, describe, expect, it, vi } from 'vitest';
import { api } from '../../shell/api';
import { DEFAULT_FALLBACK_TEXT } from '../../shell/errors';
import { notices } from '../../shell/state';
import { requestStop } from './stopRequest';

afterEach(() => vi.restoreAllMocks());

describe('requestStop', () => {
  it.each([
    ['the device took it', () => Promise.resolve({ ok: true }), 'info', '已通知设备停止(当前步骤完成后生效)'],
    ['the device refused', () => Promise.reject(new Error('404 运行记录不存在')), 'error', '运行记录不存在'],
    ['the device is out of reach', () => Promise.reject(new TypeError('Failed to fetch')), 'error', DEFAULT_FALLBACK_TEXT],
  ] as const)('%s', async (_, reply, kind, text) => {
    const stop = vi.spyOn(api, 'stopWorkflowRun').mockImplementation(reply);
    const info = vi.spyOn(notices, 'info');
    const error = vi.spyOn(notices, 'error');
    await requestStop('run-1');
    expect(stop).toHaveBeenCalledWith('run-1');
    expect((kind === 'info' ? info : error).mock.calls).toEqual([[text]]);
    expect((kind === 'info' ? error : info).mock.calls).toEqual([]);
  });
});
